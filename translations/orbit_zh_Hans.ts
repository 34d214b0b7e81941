<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hans">
<context>
    <name>BackupReasons</name>
    <message>
        <source>Daily backup</source>
        <translation>每日备份</translation>
    </message>
    <message>
        <source>Backed up by hand</source>
        <translation>手动备份</translation>
    </message>
    <message>
        <source>Before synchronizing all data from scratch</source>
        <translation>重新同步全部数据之前</translation>
    </message>
    <message>
        <source>Before the data maintenance</source>
        <translation>数据维护之前</translation>
    </message>
    <message>
        <source>Before deleting the account</source>
        <translation>删除账号之前</translation>
    </message>
    <message>
        <source>Before logging in with another account</source>
        <translation>登录其他账号之前</translation>
    </message>
    <message>
        <source>Before upgrading the database</source>
        <translation>升级数据库之前</translation>
    </message>
    <message>
        <source>Before a restore</source>
        <translation>恢复之前</translation>
    </message>
    <message>
        <source>Before an import</source>
        <translation>导入之前</translation>
    </message>
</context>
<context>
    <name>BackupRestore</name>
    <message>
        <source>There is no backup named %1.</source>
        <translation>没有名为 %1 的备份。</translation>
    </message>
    <message>
        <source>The backup %1 cannot be read.</source>
        <translation>无法读取备份 %1。</translation>
    </message>
    <message>
        <source>The current data could not be backed up, so nothing was restored.</source>
        <translation>无法备份当前数据，因此未进行恢复。</translation>
    </message>
    <message>
        <source>The restore failed; the data is unchanged.</source>
        <translation>恢复失败，数据未改变。</translation>
    </message>
</context>
<context>
    <name>DataExchange</name>
    <message>
        <source>The export failed: %1</source>
        <translation>导出失败：%1</translation>
    </message>
    <message>
        <source>The file %1 was not imported: it %2.</source>
        <translation>文件 %1 未导入：它 %2。</translation>
    </message>
    <message>
        <source>The file %1 was not imported: %2</source>
        <translation>文件 %1 未导入：%2</translation>
    </message>
    <message>
        <source>The import failed; the data is unchanged: %1</source>
        <translation>导入失败，数据未改变：%1</translation>
    </message>
</context>
<context>
    <name>EmailLoginDialog</name>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
</context>
<context>
    <name>EventLine</name>
    <message>
        <source>Failed to open the event</source>
        <translation>无法打开该事项</translation>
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
<context>
    <name>IcsExport</name>
    <message>
        <source>The export failed: %1</source>
        <translation>导出失败：%1</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Calendar</source>
        <translation>日历</translation>
    </message>
    <message>
        <source>Cards</source>
        <translation>便笺</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>看板</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>计划</translation>
    </message>
    <message>
        <source>Mine</source>
        <translation>我的</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>OtherAccountPrompt</name>
    <message>
        <source>Data of another account</source>
        <translation>其他账户的数据</translation>
    </message>
    <message>
        <source>This computer holds the data of %1. Remove them and start with the data of %2, or add them to the account %2? Changes that %1 has not synchronised are lost when they are removed.</source>
        <translation>这台电脑保存着 %1 的数据。要删除这些数据并从 %2 的数据开始，还是把它们添加到账户 %2？删除时，%1 尚未同步的更改将会丢失。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Remove them</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Add them</source>
        <translation>添加</translation>
    </message>
</context>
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
    <name>PlanTexts</name>
    <message>
        <source>%1 minute</source>
        <translation>%1 分钟</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 分钟</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Delete account permanently</source>
        <translation>永久删除账户</translation>
    </message>
    <message>
        <source>Your account will be purged permanently.</source>
        <translation>您的账户信息将被永久删除。</translation>
    </message>
    <message>
        <source>Your application data will be deleted as well.</source>
        <translation>您的应用数据也将彻底清除。</translation>
    </message>
    <message>
        <source>All of them can not be restored.</source>
        <translation>上述删除操作是不可恢复的。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>You need to unbind this account from your primary account first.</source>
        <translation>您需要使用主登录号首先解绑此账户。</translation>
    </message>
</context>
<context>
    <name>UndoAction</name>
    <message>
        <source>Plan deleted</source>
        <translation>计划已删除</translation>
    </message>
    <message>
        <source>Task deleted</source>
        <translation>任务已删除</translation>
    </message>
    <message>
        <source>Category deleted</source>
        <translation>分类已删除</translation>
    </message>
    <message>
        <source>Kanban deleted</source>
        <translation>看板已删除</translation>
    </message>
    <message>
        <source>List deleted</source>
        <translation>管理区已删除</translation>
    </message>
    <message>
        <source>Card deleted</source>
        <translation>便笺已删除</translation>
    </message>
    <message>
        <source>Card moved</source>
        <translation>便笺已移动</translation>
    </message>
    <message>
        <source>Checklist deleted</source>
        <translation>清单已删除</translation>
    </message>
    <message>
        <source>Item deleted</source>
        <translation>清单项已删除</translation>
    </message>
    <message>
        <source>Comment deleted</source>
        <translation>评注已删除</translation>
    </message>
    <message>
        <source>Label deleted</source>
        <translation>标签已删除</translation>
    </message>
</context>
<context>
    <name>UndoOffer</name>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
</context>
<context>
    <name>UndoService</name>
    <message>
        <source>Undone</source>
        <translation>已撤销</translation>
    </message>
    <message>
        <source>Not undone: it was changed since, here or on another device</source>
        <translation>未撤销：此后它已在本设备或其他设备上被修改</translation>
    </message>
    <message>
        <source>Not undone: the place it belonged to is gone</source>
        <translation>未撤销：它所属的位置已不存在</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>没有可撤销的操作</translation>
    </message>
    <message>
        <source>Not undone: the data could not be written</source>
        <translation>未撤销：无法写入数据</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Select date</source>
        <translation>选择日期</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Select time</source>
        <translation>选择时间</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>分钟</translation>
    </message>
</context>
<context>
    <name>orbit::AppShell</name>
    <message>
        <source>Orbit On Desktop</source>
        <translation>Orbit桌面版</translation>
    </message>
</context>
<context>
    <name>orbit::BackupSection</name>
    <message>
        <source>Backups</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>Back up now</source>
        <translation>立即备份</translation>
    </message>
    <message>
        <source>Restore...</source>
        <translation>恢复...</translation>
    </message>
    <message>
        <source>A backup is kept every day and before every step that replaces or deletes data.</source>
        <translation>每天以及每次替换或删除数据之前都会保留一份备份。</translation>
    </message>
    <message>
        <source>Export or import your data</source>
        <translation>导出或导入您的数据</translation>
    </message>
    <message>
        <source>Export JSON</source>
        <translation>导出 JSON</translation>
    </message>
    <message>
        <source>Export iCalendar</source>
        <translation>导出 iCalendar</translation>
    </message>
    <message>
        <source>Import JSON</source>
        <translation>导入 JSON</translation>
    </message>
    <message>
        <source>Exporting data...</source>
        <translation>正在导出数据...</translation>
    </message>
    <message>
        <source>Looking for backups...</source>
        <translation>正在查找备份...</translation>
    </message>
    <message>
        <source>No backup yet.</source>
        <translation>还没有备份。</translation>
    </message>
    <message>
        <source>Last backup: %1</source>
        <translation>上次备份：%1</translation>
    </message>
    <message>
        <source>The data is backed up.</source>
        <translation>数据已备份。</translation>
    </message>
    <message>
        <source>The backup failed. Please try later.</source>
        <translation>备份失败，请稍后再试。</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics)</source>
        <translation>iCalendar 文件 (*.ics)</translation>
    </message>
    <message>
        <source>JSON files (*.json)</source>
        <translation>JSON 文件 (*.json)</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n item(s).</source>
        <translation>
            <numerusform>已导出 %n 项。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported: %n record(s) changed.</source>
        <translation>
            <numerusform>已导入：%n 条记录有变化。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orbit::BusyMask</name>
    <message>
        <source>Loading</source>
        <translation>正在加载</translation>
    </message>
</context>
<context>
    <name>orbit::CalendarDayCell</name>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>还有 %n 项</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orbit::CalendarView</name>
    <message>
        <source>Days of the month</source>
        <translation>本月日期</translation>
    </message>
</context>
<context>
    <name>orbit::CalendarWeekBarView</name>
    <message>
        <source>Monday</source>
        <translation>周一</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>周二</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>周三</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>周四</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>周五</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>周六</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>周日</translation>
    </message>
</context>
<context>
    <name>orbit::CardEditorView</name>
    <message>
        <source>Kanban card</source>
        <translation>便笺</translation>
    </message>
    <message>
        <source>Abandon</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>必填项</translation>
    </message>
    <message>
        <source>Edit label</source>
        <translation>编辑标签</translation>
    </message>
    <message>
        <source>Card color</source>
        <translation>便笺颜色</translation>
    </message>
    <message>
        <source>Failed to remove the reminder</source>
        <translation>移除提醒失败</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Failed to save the card</source>
        <translation>保存便笺失败</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Failed to delete the card</source>
        <translation>删除便笺失败</translation>
    </message>
    <message>
        <source>Card color %1</source>
        <translation>便笺颜色 %1</translation>
    </message>
    <message>
        <source>Add checklist</source>
        <translation>添加清单</translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation>清单</translation>
    </message>
    <message>
        <source>Failed to add the checklist</source>
        <translation>添加清单失败</translation>
    </message>
    <message>
        <source>Add comment</source>
        <translation>添加评注</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>评注</translation>
    </message>
    <message>
        <source>Failed to add the comment</source>
        <translation>添加评注失败</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>开始日期</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>结束日期</translation>
    </message>
    <message>
        <source>Cancel done</source>
        <translation>取消完成</translation>
    </message>
    <message>
        <source>Mark complete</source>
        <translation>标记完成</translation>
    </message>
    <message>
        <source>Failed to set the reminder</source>
        <translation>设置提醒失败</translation>
    </message>
    <message>
        <source>Please check the input of the note</source>
        <translation>请检查便笺的输入</translation>
    </message>
    <message>
        <source>Please check the input of the checklist</source>
        <translation>请检查清单的输入</translation>
    </message>
    <message>
        <source>Please check the input of the comment</source>
        <translation>请检查评注的输入</translation>
    </message>
    <message>
        <source>Please set a reminder.</source>
        <translation>请设置提醒时间</translation>
    </message>
</context>
<context>
    <name>orbit::CardGridItemView</name>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Failed to delete the card</source>
        <translation>删除便笺失败</translation>
    </message>
</context>
<context>
    <name>orbit::CardView</name>
    <message>
        <source>Mark complete</source>
        <translation>标记完成</translation>
    </message>
    <message>
        <source>Cancel done</source>
        <translation>取消完成</translation>
    </message>
    <message>
        <source>Failed to update the card</source>
        <translation>更新便笺失败</translation>
    </message>
    <message>
        <source>Move to other Kanban list</source>
        <translation>移动到其他管理区</translation>
    </message>
    <message>
        <source>Move to other Kanban</source>
        <translation>移动到其他看板</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Failed to delete the card</source>
        <translation>删除便笺失败</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Failed to move the card</source>
        <translation>移动便笺失败</translation>
    </message>
</context>
<context>
    <name>orbit::CategoryEditorView</name>
    <message>
        <source>Colour %1</source>
        <translation>颜色 %1</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Mandatory field</source>
        <translation>必填项</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Edit category</source>
        <translation>编辑分类</translation>
    </message>
    <message>
        <source>Failed to save the category</source>
        <translation>保存分类失败</translation>
    </message>
</context>
<context>
    <name>orbit::ChecklistItemRow</name>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Please enter the content of the checklist task</source>
        <translation>请输入清单任务内容</translation>
    </message>
    <message>
        <source>Delete checklist item</source>
        <translation>删除清单项</translation>
    </message>
    <message>
        <source>Failed to save the checklist item</source>
        <translation>保存清单项失败</translation>
    </message>
    <message>
        <source>Failed to set the reminder</source>
        <translation>设置提醒失败</translation>
    </message>
    <message>
        <source>Failed to remove the reminder</source>
        <translation>移除提醒失败</translation>
    </message>
    <message>
        <source>Failed to delete the checklist item</source>
        <translation>删除清单项失败</translation>
    </message>
</context>
<context>
    <name>orbit::ChecklistPanel</name>
    <message>
        <source>Please enter a name for the to-do list</source>
        <translation>请输入待办列表名称</translation>
    </message>
    <message>
        <source>Delete checklist</source>
        <translation>删除清单</translation>
    </message>
    <message>
        <source>Add checklist item</source>
        <translation>添加清单项</translation>
    </message>
    <message>
        <source>Failed to save the checklist</source>
        <translation>保存清单失败</translation>
    </message>
    <message>
        <source>Failed to delete the checklist</source>
        <translation>删除清单失败</translation>
    </message>
    <message>
        <source>Failed to add the checklist item</source>
        <translation>添加清单项失败</translation>
    </message>
    <message>
        <source>Collapse checklist</source>
        <translation>收起清单</translation>
    </message>
    <message>
        <source>Expand checklist</source>
        <translation>展开清单</translation>
    </message>
</context>
<context>
    <name>orbit::ColorSwatchRow</name>
    <message>
        <source>Color %1</source>
        <translation>颜色 %1</translation>
    </message>
</context>
<context>
    <name>orbit::CommentRow</name>
    <message>
        <source>Comment color</source>
        <translation>评注颜色</translation>
    </message>
    <message>
        <source>Please enter the content of the comment</source>
        <translation>请输入评注内容</translation>
    </message>
    <message>
        <source>Delete comment</source>
        <translation>删除评注</translation>
    </message>
    <message>
        <source>Failed to delete the comment</source>
        <translation>删除评注失败</translation>
    </message>
    <message>
        <source>Failed to save the comment</source>
        <translation>保存评注失败</translation>
    </message>
</context>
<context>
    <name>orbit::DBusNotifier</name>
    <message>
        <source>Snooze 10 minutes</source>
        <translation>10 分钟后再提醒</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>orbit::EmailLoginDialog</name>
    <message>
        <source>Login with email</source>
        <translation>使用电子邮箱登录</translation>
    </message>
</context>
<context>
    <name>orbit::EmailLoginForm</name>
    <message>
        <source>Email</source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>Please enter your email address</source>
        <translation>请输入您的电子邮箱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Please enter 6 digits</source>
        <translation>请输入6位数字</translation>
    </message>
    <message>
        <source>Email Verification Code</source>
        <translation>邮箱验证码</translation>
    </message>
    <message>
        <source>Please fill in the 4 digit verification codes received in your e-mail</source>
        <translation>请填写您邮箱收到的4为数字验证码</translation>
    </message>
    <message>
        <source>I want to register an account</source>
        <translation>我要注册账号</translation>
    </message>
    <message>
        <source>I want to reset my password</source>
        <translation>我要重置密码</translation>
    </message>
    <message>
        <source>Send a verification code to my email</source>
        <translation>向我的邮箱发送验证码</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>必填项</translation>
    </message>
    <message>
        <source>Input error</source>
        <translation>输入有误</translation>
    </message>
    <message>
        <source>Synchronizing data with server...</source>
        <translation>正在与服务器同步数据...</translation>
    </message>
    <message>
        <source>Failed to reset password. Please try later.</source>
        <translation>重置密码未成功。请稍后重试。</translation>
    </message>
    <message>
        <source>Login is not successful. Please try later.</source>
        <translation>登录未成功。请稍后重试。</translation>
    </message>
</context>
<context>
    <name>orbit::KanbanEditorView</name>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>模板</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>期限</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>开始日期</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>结束日期</translation>
    </message>
    <message>
        <source>MoveandatoryField</source>
        <translation>必填项</translation>
    </message>
    <message>
        <source>Failed to save the kanban</source>
        <translation>保存看板失败</translation>
    </message>
    <message>
        <source>Failed to create a kanban from a template</source>
        <translation>从模板创建看板失败</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>看板</translation>
    </message>
</context>
<context>
    <name>orbit::KanbanGridItemView</name>
    <message>
        <source>Add label</source>
        <translation>添加标签</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>未开始</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>工作中</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Suspended</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>已逾期</translation>
    </message>
    <message>
        <source>Failed to set the status</source>
        <translation>设置状态失败</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Create Kanban based on this template</source>
        <translation>基于此模板创建看板</translation>
    </message>
    <message>
        <source>Save as template</source>
        <translation>保存为模板</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Failed to delete the kanban</source>
        <translation>删除看板失败</translation>
    </message>
    <message>
        <source>Failed to create Kanban from the template</source>
        <translation>基于模板创建看板失败</translation>
    </message>
    <message>
        <source>Failed to create template</source>
        <translation>创建模板失败</translation>
    </message>
    <message>
        <source>Created Kanban from the template successfully</source>
        <translation>创建看板成功,可在看板页查看。</translation>
    </message>
    <message>
        <source>Template creation completed</source>
        <translation>创建模板已完成</translation>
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
    <name>orbit::KanbanPickerSection</name>
    <message>
        <source>Nothing</source>
        <translation>什么都没有</translation>
    </message>
</context>
<context>
    <name>orbit::KanbanView</name>
    <message>
        <source>Create a Kanban list</source>
        <translation>创建看板管理区</translation>
    </message>
    <message>
        <source>Nothing</source>
        <translation>什么都没有</translation>
    </message>
    <message>
        <source>Click on the top right of the page + create management area</source>
        <translation>点击页面右上方 + 创建管理区</translation>
    </message>
    <message>
        <source>Failed to move the list</source>
        <translation>移动管理区失败</translation>
    </message>
</context>
<context>
    <name>orbit::KbListEditorView</name>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>MoveandatoryField</source>
        <translation>必填项</translation>
    </message>
    <message>
        <source>Failed to save the list</source>
        <translation>保存管理区失败</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Kanban list</source>
        <translation>管理区</translation>
    </message>
</context>
<context>
    <name>orbit::KbListItemView</name>
    <message>
        <source>Nothing</source>
        <translation>什么都没有</translation>
    </message>
    <message>
        <source>Right-click to add a card</source>
        <translation>右键管理区添加便笺</translation>
    </message>
    <message>
        <source>Failed to add a card</source>
        <translation>添加便笺失败</translation>
    </message>
    <message>
        <source>Add card</source>
        <translation>添加便笺</translation>
    </message>
    <message>
        <source>Edit Kanban list</source>
        <translation>编辑管理区</translation>
    </message>
    <message>
        <source>Delete kanban list</source>
        <translation>删除管理区</translation>
    </message>
    <message>
        <source>Failed to delete the list</source>
        <translation>删除管理区失败</translation>
    </message>
    <message>
        <source>Failed to move the card</source>
        <translation>移动便笺失败</translation>
    </message>
</context>
<context>
    <name>orbit::LabelEditorView</name>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Label color %1</source>
        <translation>标签颜色 %1</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>必填项</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Edit label</source>
        <translation>编辑标签</translation>
    </message>
    <message>
        <source>Failed to save the label</source>
        <translation>保存标签失败</translation>
    </message>
</context>
<context>
    <name>orbit::LabelManagerView</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Used labels</source>
        <translation>已使用的标签</translation>
    </message>
    <message>
        <source>Recently used labels</source>
        <translation>最近使用过的标签</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Failed to delete the label</source>
        <translation>删除标签失败</translation>
    </message>
    <message>
        <source>Failed to add the label</source>
        <translation>添加标签失败</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>标签</translation>
    </message>
</context>
<context>
    <name>orbit::MainView</name>
    <message>
        <source>Only changed data</source>
        <translation>仅同步变更数据</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>orbit::NewPlanSetupView</name>
    <message>
        <source>Plan Title</source>
        <translation>计划标题</translation>
    </message>
    <message>
        <source>Enter a name for the new plan</source>
        <translation>为新计划输入名称</translation>
    </message>
    <message>
        <source>Plan type</source>
        <translation>计划类型</translation>
    </message>
    <message>
        <source>Ebbinghaus plan</source>
        <translation>艾宾浩斯计划</translation>
    </message>
    <message>
        <source>Generating a planned task by Ebbinghaus memory curve</source>
        <translation>按艾宾浩斯记忆曲生成计划任务</translation>
    </message>
    <message>
        <source>Custom plan</source>
        <translation>自定义计划</translation>
    </message>
    <message>
        <source>One first task at the start time; add the further tasks yourself when you need them</source>
        <translation>在开始时间生成第一个任务，其余任务按需自行添加</translation>
    </message>
    <message>
        <source>Template type</source>
        <translation>模版类型</translation>
    </message>
    <message>
        <source>Classic period</source>
        <translation>经典周期</translation>
    </message>
    <message>
        <source>Extended period</source>
        <translation>加长周期</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>Mandatory field</source>
        <translation>必填项</translation>
    </message>
    <message>
        <source>Failed to create the plan</source>
        <translation>创建计划失败</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>New plan</source>
        <translation>新建计划</translation>
    </message>
</context>
<context>
    <name>orbit::OrbitLogo</name>
    <message>
        <source>Orbit On Desktop</source>
        <translation>Orbit桌面版</translation>
    </message>
</context>
<context>
    <name>orbit::PlanCategoryView</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Failed to delete the category</source>
        <translation>删除分类失败</translation>
    </message>
    <message>
        <source>Plan category</source>
        <translation>计划分类</translation>
    </message>
</context>
<context>
    <name>orbit::PlanEditorView</name>
    <message>
        <source>Plan</source>
        <translation>计划</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Software error</source>
        <translation>软件错误</translation>
    </message>
</context>
<context>
    <name>orbit::PlanListItemDelegate</name>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
</context>
<context>
    <name>orbit::PlanListView</name>
    <message>
        <source>Plans</source>
        <translation>计划</translation>
    </message>
    <message>
        <source>Nothing</source>
        <translation>什么都没有</translation>
    </message>
    <message>
        <source>Click + to create plan in the upper-right corner of the page</source>
        <translation>点页面右上角的 + 创建计划</translation>
    </message>
    <message>
        <source>Create a new template based on this</source>
        <translation>以此为模板新建</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Failed to create the plan</source>
        <translation>创建计划失败</translation>
    </message>
    <message>
        <source>Failed to delete the plan</source>
        <translation>删除计划失败</translation>
    </message>
    <message>
        <source>Failed to save the plan</source>
        <translation>保存计划失败</translation>
    </message>
</context>
<context>
    <name>orbit::PlanView</name>
    <message>
        <source>What can plans do for me</source>
        <translation>计划可以帮我做什么</translation>
    </message>
    <message>
        <source>Ebbinghaus plans can be used as periodic reviews to consolidate memory. Custom plan can be used to develop any set of related tasks. </source>
        <translation>艾宾浩斯计划可以用作周期性复习巩固记忆。
自定义计划可以用来制定任意一组相关任务。</translation>
    </message>
    <message>
        <source>Plan Title</source>
        <translation>计划标题</translation>
    </message>
    <message>
        <source>Plan description</source>
        <translation>计划描述</translation>
    </message>
    <message>
        <source>Scheduled task</source>
        <translation>计划任务</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Failed to save the plan</source>
        <translation>保存计划失败</translation>
    </message>
    <message>
        <source>Failed to add the task</source>
        <translation>添加任务失败</translation>
    </message>
</context>
<context>
    <name>orbit::ProgressRing</name>
    <message>
        <source>Loading</source>
        <translation>正在加载</translation>
    </message>
</context>
<context>
    <name>orbit::ReminderChip</name>
    <message>
        <source>Remove reminder</source>
        <translation>移除提醒</translation>
    </message>
    <message>
        <source>Set reminder</source>
        <translation>设置提醒</translation>
    </message>
</context>
<context>
    <name>orbit::RestoreDialog</name>
    <message>
        <source>Restore a backup</source>
        <translation>恢复备份</translation>
    </message>
    <message>
        <source>The current data is backed up first. After the restore, the next synchronization brings back what changed on other devices since the backup.</source>
        <translation>会先备份当前数据。恢复之后，下一次同步会带回备份之后在其他设备上所做的更改。</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>原因</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>记录数</translation>
    </message>
    <message>
        <source>Looking for backups...</source>
        <translation>正在查找备份...</translation>
    </message>
    <message>
        <source>Restoring...</source>
        <translation>正在恢复...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>There is no backup yet.</source>
        <translation>还没有备份。</translation>
    </message>
    <message>
        <source>The backup is restored. Synchronize to bring in what changed elsewhere since.</source>
        <translation>备份已恢复。请同步以带回其他地方在此之后的更改。</translation>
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
    <message>
        <source>The data folder cannot be used.</source>
        <translation>无法使用数据文件夹。</translation>
    </message>
    <message>
        <source>Orbit keeps your data in %1, but no file can be created or written there. Check that the folder exists and that you may write to it, then start Orbit again.</source>
        <translation>Orbit 将数据保存在 %1，但无法在该处创建或写入文件。请检查该文件夹是否存在以及您是否有写入权限，然后重新启动 Orbit。</translation>
    </message>
    <message>
        <source>Orbit could not start.</source>
        <translation>Orbit 无法启动。</translation>
    </message>
    <message>
        <source>Your data file was not the cause. The reason is below; please start Orbit again.</source>
        <translation>原因不在您的数据文件。具体原因见下方；请重新启动 Orbit。</translation>
    </message>
</context>
<context>
    <name>orbit::RouteBar</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>orbit::RowTextField</name>
    <message>
        <source>Required</source>
        <translation>必填项</translation>
    </message>
</context>
<context>
    <name>orbit::SearchView</name>
    <message>
        <source>Search plans, tasks, boards and cards</source>
        <translation>搜索计划、任务、看板和便笺</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Close search</source>
        <translation>关闭搜索</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>搜索结果</translation>
    </message>
    <message>
        <source>Find plans, tasks, boards, cards, checklists, comments and labels.</source>
        <translation>查找计划、任务、看板、便笺、清单、评注和标签。</translation>
    </message>
    <message>
        <source>Plans</source>
        <translation>计划</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Plan categories</source>
        <translation>计划分类</translation>
    </message>
    <message>
        <source>Kanbans</source>
        <translation>看板</translation>
    </message>
    <message>
        <source>Lists</source>
        <translation>管理区</translation>
    </message>
    <message>
        <source>Cards</source>
        <translation>便笺</translation>
    </message>
    <message>
        <source>Checklists</source>
        <translation>清单</translation>
    </message>
    <message>
        <source>Checklist items</source>
        <translation>清单项</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>评注</translation>
    </message>
    <message>
        <source>Labels</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Nothing matches &quot;%1&quot;.</source>
        <translation>没有与“%1”匹配的内容。</translation>
    </message>
    <message>
        <source>1 result</source>
        <translation>1 个结果</translation>
    </message>
    <message>
        <source>%1 results</source>
        <translation>%1 个结果</translation>
    </message>
</context>
<context>
    <name>orbit::SettingsView</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Current theme</source>
        <translation>当前主题</translation>
    </message>
    <message>
        <source>Follow the system</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>浅色主题</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>深色主题</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Data synchronization watermark</source>
        <translation>数据同步水印</translation>
    </message>
    <message>
        <source>All data from scratch</source>
        <translation>重新同步全部数据</translation>
    </message>
    <message>
        <source>Check how to synchronize data among different devices.</source>
        <translation>查看如何在多设备间同步数据。</translation>
    </message>
    <message>
        <source>Synchronizing data with server...</source>
        <translation>正在与服务器同步数据...</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>当前版本</translation>
    </message>
    <message>
        <source>Check new version</source>
        <translation>检查新版本</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Clean up orphan data and correct records.</source>
        <translation>清理残留数据和修正错误记录。</translation>
    </message>
    <message>
        <source>Delete account permanently</source>
        <translation>永久删除账户</translation>
    </message>
    <message>
        <source>Please try later.</source>
        <translation>请稍后重试</translation>
    </message>
    <message>
        <source>There is a new version available. You can update from our official website %1</source>
        <translation>有新版本可用。您可以从我们的官方网站 %1 进行更新。</translation>
    </message>
    <message>
        <source>The current version is already the latest.</source>
        <translation>当前版本已经是最新版本。</translation>
    </message>
    <message>
        <source>The data maintenance is done.</source>
        <translation>已完成数据维护。</translation>
    </message>
    <message>
        <source>The data maintenance failed. Please try later.</source>
        <translation>数据维护未完成。请稍后重试。</translation>
    </message>
</context>
<context>
    <name>orbit::TabAboutView</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Thanks for using Orbit On Desktop</source>
        <translation>感谢您使用《Orbit》桌面端</translation>
    </message>
    <message>
        <source>If you have any questions, please feel free to contact us.</source>
        <translation>如果您有任何问题,请随时与我们联系。</translation>
    </message>
    <message>
        <source>WeChat official account</source>
        <translation>微信公众号</translation>
    </message>
    <message>
        <source>XiaoHongShu official account</source>
        <translation>小红书公众号</translation>
    </message>
    <message>
        <source>QQ online service</source>
        <translation>QQ 在线服务</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>已复制到剪贴板</translation>
    </message>
    <message>
        <source>Service Agreement</source>
        <translation>《服务协议》</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>《隐私条款》</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>版本 </translation>
    </message>
    <message>
        <source>Built with Qt %1</source>
        <translation>基于 Qt %1 构建</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>&apos;Orbit On Desktop&apos; is an auxiliary tool for &apos;Orbit To do&apos; for iOS.</source>
        <translation>《Orbit》桌面端是iOS《Orbit》的桌面辅助工具。</translation>
    </message>
</context>
<context>
    <name>orbit::TabCalendarView</name>
    <message>
        <source>Calendar</source>
        <translation>日历</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>上个月</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>下个月</translation>
    </message>
    <message>
        <source>Add card</source>
        <translation>添加便笺</translation>
    </message>
    <message>
        <source>Jump to current date</source>
        <translation>跳转到当前日期</translation>
    </message>
    <message>
        <source>Choose a month</source>
        <translation>选择月份</translation>
    </message>
    <message>
        <source>Failed to add the card</source>
        <translation>无法添加便笺</translation>
    </message>
</context>
<context>
    <name>orbit::TabKanbanView</name>
    <message>
        <source>Create a Kanban</source>
        <translation>创建看板</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>看板</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>归档</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>模板</translation>
    </message>
    <message>
        <source>Software error</source>
        <translation>软件错误</translation>
    </message>
</context>
<context>
    <name>orbit::TabMineView</name>
    <message>
        <source>Mine</source>
        <translation>我的</translation>
    </message>
    <message>
        <source>Refresh account</source>
        <translation>刷新账户信息</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Orbit On Desktop is an assistant tool for mobile APP Orbit. If you need full capabilities, please use mobile APP to obtain. </source>
        <translation>《Orbit桌面端》是《Orbit》移动端的辅助工具。如果您需要完整的功能支持,请前往移动端APP获取。 </translation>
    </message>
    <message>
        <source>Login ID</source>
        <translation>登录号</translation>
    </message>
    <message>
        <source>Primary login ID</source>
        <translation>主登录号</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Please enter 6 digits</source>
        <translation>请输入6位数字</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Abandon</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>已复制到剪贴板</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>必填项</translation>
    </message>
    <message>
        <source>Input error</source>
        <translation>输入有误</translation>
    </message>
    <message>
        <source>New password is set successfully</source>
        <translation>已成功设置新密码</translation>
    </message>
    <message>
        <source>New password is not set successfully. Please try later.</source>
        <translation>新密码设置未成功。请稍后再试。</translation>
    </message>
    <message>
        <source>Please try later.</source>
        <translation>请稍后重试</translation>
    </message>
</context>
<context>
    <name>orbit::TabMyCardsView</name>
    <message>
        <source>Cards</source>
        <translation>便笺</translation>
    </message>
    <message>
        <source>Add card</source>
        <translation>添加便笺</translation>
    </message>
    <message>
        <source>Filter cards by status</source>
        <translation>按状态筛选</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>工作中</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Failed to add the card</source>
        <translation>添加便笺失败</translation>
    </message>
</context>
<context>
    <name>orbit::TabPlanView</name>
    <message>
        <source>Plan</source>
        <translation>计划</translation>
    </message>
    <message>
        <source>Create a plan</source>
        <translation>创建计划</translation>
    </message>
    <message>
        <source>Filter plans by status</source>
        <translation>按状态筛选</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>工作中</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>All categories</source>
        <translation>全部分类</translation>
    </message>
    <message>
        <source>Not categorized</source>
        <translation>未分类</translation>
    </message>
    <message>
        <source>Select category</source>
        <translation>选择分类</translation>
    </message>
</context>
<context>
    <name>orbit::TaskListItemView</name>
    <message>
        <source>The task already exists at the selected time</source>
        <translation>所选时间已有任务存在</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Failed to save the task</source>
        <translation>保存任务失败</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Rate: %1</source>
        <translation>评分：%1</translation>
    </message>
    <message>
        <source>Time used: %1</source>
        <translation>用时：%1</translation>
    </message>
    <message>
        <source>Failed to delete the task</source>
        <translation>删除任务失败</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Time Cost</source>
        <translation>用时</translation>
    </message>
</context>
<context>
    <name>orbit::TermsDialog</name>
    <message>
        <source>Service Agreement</source>
        <translation>《服务协议》</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>《隐私条款》</translation>
    </message>
</context>
<context>
    <name>orbit::TimeInputView</name>
    <message>
        <source>hour</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>分钟</translation>
    </message>
</context>
<context>
    <name>orbit::TitledDialog</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>orbit::UnavailableView</name>
    <message>
        <source>Nothing</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>orbit::WelcomeView</name>
    <message>
        <source>Orbit On Desktop</source>
        <translation>Orbit桌面版</translation>
    </message>
    <message>
        <source>Login with email</source>
        <translation>使用电子邮箱登录</translation>
    </message>
    <message>
        <source>Can&apos;t find the login method you want?</source>
        <translation>没有找到你想要的登录方式？</translation>
    </message>
    <message>
        <source>I have read and accept the following agreement.</source>
        <translation>我已阅读并接受如下协议。</translation>
    </message>
    <message>
        <source>Service Agreement</source>
        <translation>《服务协议》</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>《隐私条款》</translation>
    </message>
</context>
</TS>
