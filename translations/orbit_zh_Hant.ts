<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hant">
<context>
    <name>PlanModel</name>
    <message>
        <source>All categories</source>
        <translation>全部分類</translation>
    </message>
    <message>
        <source>Not categorized</source>
        <translation>未分類</translation>
    </message>
</context>
<context>
    <name>orbit::KanbanModel</name>
    <message>
        <source>To-do list</source>
        <translation>待辦清單</translation>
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
        <translation>無法開啟資料檔案。</translation>
    </message>
    <message>
        <source>Orbit keeps your data in %1. The file was left as it is; move it away or restore a backup, then start Orbit again.</source>
        <translation>Orbit 將資料儲存在 %1。該檔案未被更動；請將其移走或還原備份，然後重新啟動 Orbit。</translation>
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
        <translation>密碼無效</translation>
    </message>
    <message>
        <source> Invalid user identifier </source>
        <translation>用戶標識無效</translation>
    </message>
    <message>
        <source> The user already exists </source>
        <translation>用戶已存在</translation>
    </message>
    <message>
        <source> Invalid Token </source>
        <translation>權杖無效</translation>
    </message>
    <message>
        <source> Invalid password </source>
        <comment>password phrase</comment>
        <translation>密碼口令無效</translation>
    </message>
    <message>
        <source> Request parameter that is indeed necessary </source>
        <translation>確實必要的請求參數</translation>
    </message>
    <message>
        <source> Login token has expired </source>
        <translation>登入權杖已過期</translation>
    </message>
    <message>
        <source> Request data cannot be empty </source>
        <translation>請求數據不能為空</translation>
    </message>
    <message>
        <source> User not registered </source>
        <translation>用戶未注册</translation>
    </message>
    <message>
        <source> Invalid captcha </source>
        <translation>驗證碼無效</translation>
    </message>
    <message>
        <source> Login channel unknown </source>
        <translation>登入通路未知</translation>
    </message>
    <message>
        <source> Invalid type </source>
        <translation>無效類型</translation>
    </message>
    <message>
        <source> No activity </source>
        <translation>沒有活動</translation>
    </message>
    <message>
        <source> Already participated in the event </source>
        <translation>已參與過活動</translation>
    </message>
    <message>
        <source> Inviter not found </source>
        <translation>未找到邀請者</translation>
    </message>
    <message>
        <source> Cannot invite oneself </source>
        <translation>不能邀請自己</translation>
    </message>
    <message>
        <source> Please download the changed data first </source>
        <translation>請先下載變更的數據</translation>
    </message>
    <message>
        <source> Primary login number not found </source>
        <translation>未找到主登錄號</translation>
    </message>
    <message>
        <source> Please use the primary login number for operation </source>
        <translation>請使用主登錄號操作</translation>
    </message>
    <message>
        <source> Incorrect secondary login password </source>
        <translation>副登錄號密碼不正確</translation>
    </message>
    <message>
        <source> This secondary login number has already been bound </source>
        <translation>此副登錄號已被綁定過</translation>
    </message>
    <message>
        <source> Server failure </source>
        <translation>服務器故障</translation>
    </message>
    <message>
        <source> Login token failure </source>
        <translation>登入權杖故障</translation>
    </message>
    <message>
        <source> Unknown request </source>
        <translation>未知請求</translation>
    </message>
    <message>
        <source> Data insertion failure </source>
        <translation>數據插入故障</translation>
    </message>
    <message>
        <source> Password verification failure </source>
        <translation>密文校驗故障</translation>
    </message>
    <message>
        <source> Data lookup fault </source>
        <translation>數據查找故障</translation>
    </message>
    <message>
        <source> Image not found </source>
        <translation>未找到圖片</translation>
    </message>
    <message>
        <source> Operation not supported </source>
        <translation>操作不支持</translation>
    </message>
    <message>
        <source> Communication failure. Please try again later.</source>
        <translation>通信故障。請稍後重試。</translation>
    </message>
    <message>
        <source> No changes locally </source>
        <translation>本地無改動</translation>
    </message>
    <message>
        <source> Local failure. Please try again later.</source>
        <translation>本地故障。請稍後重試。</translation>
    </message>
    <message>
        <source>Data synchronization is in progress.</source>
        <translation>數據同步重在進行中</translation>
    </message>
    <message>
        <source>Unknown error (code %1).</source>
        <translation>未知錯誤(代碼 %1)。</translation>
    </message>
</context>
</TS>
