<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hans">
<context>
    <name>PlanModel</name>
    <message>
        <source>All categories</source>
        <translation>全部分类</translation>
    </message>
    <message>
        <source>Not categorized</source>
        <translation>未分类</translation>
    </message>
</context>
<context>
    <name>orbit::KanbanModel</name>
    <message>
        <source>To-do list</source>
        <translation>待办列表</translation>
    </message>
</context>
<context>
    <name>orbit::MyApp</name>
    <message>
        <source>Orbit On Desktop</source>
        <translation>Orbit桌面版</translation>
    </message>
</context>
<context>
    <name>orbit::RootWindow</name>
    <message>
        <source>Orbit On Desktop</source>
        <translation>Orbit桌面版</translation>
    </message>
    <message>
        <source>The data file cannot be opened.</source>
        <translation>无法打开数据文件。</translation>
    </message>
    <message>
        <source>Orbit keeps your data in %1. The file was left as it is; move it away or restore a backup, then start Orbit again.</source>
        <translation>Orbit 将数据保存在 %1。该文件未被改动；请将其移走或恢复备份，然后重新启动 Orbit。</translation>
    </message>
</context>
<context>
    <name>HttpDefs</name>
    <message>
        <source> Operation successful </source>
        <translation>操作成功</translation>
    </message>
    <message>
        <source> Invalid password </source>
        <translation>密码无效</translation>
    </message>
    <message>
        <source> Invalid user identifier </source>
        <translation>用户标识无效</translation>
    </message>
    <message>
        <source> The user already exists </source>
        <translation>用户已存在</translation>
    </message>
    <message>
        <source> Invalid Token </source>
        <translation>令牌无效</translation>
    </message>
    <message>
        <source> Invalid password </source>
        <comment>password phrase</comment>
        <translation>密码口令无效</translation>
    </message>
    <message>
        <source> Request parameter that is indeed necessary </source>
        <translation>确实必要的请求参数</translation>
    </message>
    <message>
        <source> Login token has expired </source>
        <translation>登录令牌已过期</translation>
    </message>
    <message>
        <source> Request data cannot be empty </source>
        <translation>请求数据不能为空</translation>
    </message>
    <message>
        <source> User not registered </source>
        <translation>用户未注册</translation>
    </message>
    <message>
        <source> Invalid captcha </source>
        <translation>验证码无效</translation>
    </message>
    <message>
        <source> Login channel unknown </source>
        <translation>登录渠道未知</translation>
    </message>
    <message>
        <source> Invalid type </source>
        <translation>无效类型</translation>
    </message>
    <message>
        <source> No activity </source>
        <translation>没有活动</translation>
    </message>
    <message>
        <source> Already participated in the event </source>
        <translation>已参与过活动</translation>
    </message>
    <message>
        <source> Inviter not found </source>
        <translation>未找到邀请者</translation>
    </message>
    <message>
        <source> Cannot invite oneself </source>
        <translation>不能邀请自己</translation>
    </message>
    <message>
        <source> Please download the changed data first </source>
        <translation>请先下载变更的数据</translation>
    </message>
    <message>
        <source> Primary login number not found </source>
        <translation>未找到主登录号</translation>
    </message>
    <message>
        <source> Please use the primary login number for operation </source>
        <translation>请使用主登录号操作</translation>
    </message>
    <message>
        <source> Incorrect secondary login password </source>
        <translation>副登录号密码不正确</translation>
    </message>
    <message>
        <source> This secondary login number has already been bound </source>
        <translation>此副登录号已被绑定过</translation>
    </message>
    <message>
        <source> Server failure </source>
        <translation>服务器故障</translation>
    </message>
    <message>
        <source> Login token failure </source>
        <translation>登录令牌故障</translation>
    </message>
    <message>
        <source> Unknown request </source>
        <translation>未知请求</translation>
    </message>
    <message>
        <source> Data insertion failure </source>
        <translation>数据插入故障</translation>
    </message>
    <message>
        <source> Password verification failure </source>
        <translation>密文校验故障</translation>
    </message>
    <message>
        <source> Data lookup fault </source>
        <translation>数据查找故障</translation>
    </message>
    <message>
        <source> Image not found </source>
        <translation>未找到图片</translation>
    </message>
    <message>
        <source> Operation not supported </source>
        <translation>操作不支持</translation>
    </message>
    <message>
        <source> Communication failure. Please try again later.</source>
        <translation>通信故障。请稍后重试。</translation>
    </message>
    <message>
        <source> No changes locally </source>
        <translation>本地无改动</translation>
    </message>
    <message>
        <source> Local failure. Please try again later.</source>
        <translation>本地故障。请稍后重试。</translation>
    </message>
    <message>
        <source>Data synchronization is in progress.</source>
        <translation>数据同步正在进行中</translation>
    </message>
    <message>
        <source>Unknown error (code %1).</source>
        <translation>未知错误(代码 %1)。</translation>
    </message>
</context>
</TS>
