<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hant">
<context>
    <name>BackupReasons</name>
    <message>
        <source>Daily backup</source>
        <translation>每日備份</translation>
    </message>
    <message>
        <source>Backed up by hand</source>
        <translation>手動備份</translation>
    </message>
    <message>
        <source>Before synchronizing all data from scratch</source>
        <translation>重頭同步全部數據之前</translation>
    </message>
    <message>
        <source>Before the data maintenance</source>
        <translation>資料維護之前</translation>
    </message>
    <message>
        <source>Before deleting the account</source>
        <translation>刪除帳號之前</translation>
    </message>
    <message>
        <source>Before logging in with another account</source>
        <translation>登入其他帳號之前</translation>
    </message>
    <message>
        <source>Before upgrading the database</source>
        <translation>升級資料庫之前</translation>
    </message>
    <message>
        <source>Before a restore</source>
        <translation>還原之前</translation>
    </message>
    <message>
        <source>Before an import</source>
        <translation>匯入之前</translation>
    </message>
</context>
<context>
    <name>BackupRestore</name>
    <message>
        <source>There is no backup named %1.</source>
        <translation>沒有名為 %1 的備份。</translation>
    </message>
    <message>
        <source>The backup %1 cannot be read.</source>
        <translation>無法讀取備份 %1。</translation>
    </message>
    <message>
        <source>The current data could not be backed up, so nothing was restored.</source>
        <translation>無法備份目前的資料，因此未進行還原。</translation>
    </message>
    <message>
        <source>The restore failed; the data is unchanged.</source>
        <translation>還原失敗，資料未變更。</translation>
    </message>
</context>
<context>
    <name>DataExchange</name>
    <message>
        <source>The export failed: %1</source>
        <translation>匯出失敗：%1</translation>
    </message>
    <message>
        <source>The file %1 was not imported: it %2.</source>
        <translation>檔案 %1 未匯入：它 %2。</translation>
    </message>
    <message>
        <source>The file %1 was not imported: %2</source>
        <translation>檔案 %1 未匯入：%2</translation>
    </message>
    <message>
        <source>The import failed; the data is unchanged: %1</source>
        <translation>匯入失敗，資料未變更：%1</translation>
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
        <translation>無法打開該事項</translation>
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
        <translation>用戶未註冊</translation>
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
        <translation>數據同步正在進行中</translation>
    </message>
    <message>
        <source>Unknown error (code %1).</source>
        <translation>未知錯誤(代碼 %1)。</translation>
    </message>
</context>
<context>
    <name>IcsExport</name>
    <message>
        <source>The export failed: %1</source>
        <translation>匯出失敗：%1</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Calendar</source>
        <translation>日曆</translation>
    </message>
    <message>
        <source>Cards</source>
        <translation>便箋</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>看板</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>計劃</translation>
    </message>
    <message>
        <source>Mine</source>
        <translation>我的</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
</context>
<context>
    <name>OtherAccountPrompt</name>
    <message>
        <source>Data of another account</source>
        <translation>其他帳戶的資料</translation>
    </message>
    <message>
        <source>This computer holds the data of %1. Remove them and start with the data of %2, or add them to the account %2? Changes that %1 has not synchronised are lost when they are removed.</source>
        <translation>這台電腦保存著 %1 的資料。要刪除這些資料並從 %2 的資料開始，還是把它們新增到帳戶 %2？刪除時，%1 尚未同步的變更將會遺失。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Remove them</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Add them</source>
        <translation>新增</translation>
    </message>
</context>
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
    <name>PlanTexts</name>
    <message>
        <source>%1 minute</source>
        <translation>%1 分鐘</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 分鐘</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Delete account permanently</source>
        <translation>永久刪除賬戶</translation>
    </message>
    <message>
        <source>Your account will be purged permanently.</source>
        <translation>您的賬戶信息將被永久清除。</translation>
    </message>
    <message>
        <source>Your application data will be deleted as well.</source>
        <translation>您的應用數據也會被徹底刪除。</translation>
    </message>
    <message>
        <source>All of them can not be restored.</source>
        <translation>上述刪除操作是不可恢復的。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>You need to unbind this account from your primary account first.</source>
        <translation>您需要使用主登錄號首先解綁此帳戶。</translation>
    </message>
</context>
<context>
    <name>UndoAction</name>
    <message>
        <source>Plan deleted</source>
        <translation>計劃已刪除</translation>
    </message>
    <message>
        <source>Task deleted</source>
        <translation>任務已刪除</translation>
    </message>
    <message>
        <source>Category deleted</source>
        <translation>分類已刪除</translation>
    </message>
    <message>
        <source>Kanban deleted</source>
        <translation>看板已刪除</translation>
    </message>
    <message>
        <source>List deleted</source>
        <translation>管理區已刪除</translation>
    </message>
    <message>
        <source>Card deleted</source>
        <translation>便箋已刪除</translation>
    </message>
    <message>
        <source>Card moved</source>
        <translation>便箋已移動</translation>
    </message>
    <message>
        <source>Checklist deleted</source>
        <translation>清單已刪除</translation>
    </message>
    <message>
        <source>Item deleted</source>
        <translation>清單項已刪除</translation>
    </message>
    <message>
        <source>Comment deleted</source>
        <translation>評注已刪除</translation>
    </message>
    <message>
        <source>Label deleted</source>
        <translation>標籤已刪除</translation>
    </message>
</context>
<context>
    <name>UndoOffer</name>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
</context>
<context>
    <name>UndoService</name>
    <message>
        <source>Undone</source>
        <translation>已復原</translation>
    </message>
    <message>
        <source>Not undone: it was changed since, here or on another device</source>
        <translation>未復原：此後它已在本裝置或其他裝置上被修改</translation>
    </message>
    <message>
        <source>Not undone: the place it belonged to is gone</source>
        <translation>未復原：它所屬的位置已不存在</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>沒有可復原的操作</translation>
    </message>
    <message>
        <source>Not undone: the data could not be written</source>
        <translation>未復原：無法寫入資料</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Select date</source>
        <translation>選擇日期</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Select time</source>
        <translation>選擇時間</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>小時</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>分鐘</translation>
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
        <translation>備份</translation>
    </message>
    <message>
        <source>Back up now</source>
        <translation>立即備份</translation>
    </message>
    <message>
        <source>Restore...</source>
        <translation>還原...</translation>
    </message>
    <message>
        <source>A backup is kept every day and before every step that replaces or deletes data.</source>
        <translation>每天以及每次取代或刪除資料之前都會保留一份備份。</translation>
    </message>
    <message>
        <source>Export or import your data</source>
        <translation>匯出或匯入您的資料</translation>
    </message>
    <message>
        <source>Export JSON</source>
        <translation>匯出 JSON</translation>
    </message>
    <message>
        <source>Export iCalendar</source>
        <translation>匯出 iCalendar</translation>
    </message>
    <message>
        <source>Import JSON</source>
        <translation>匯入 JSON</translation>
    </message>
    <message>
        <source>Exporting data...</source>
        <translation>正在匯出資料...</translation>
    </message>
    <message>
        <source>Looking for backups...</source>
        <translation>正在尋找備份...</translation>
    </message>
    <message>
        <source>No backup yet.</source>
        <translation>還沒有備份。</translation>
    </message>
    <message>
        <source>Last backup: %1</source>
        <translation>上次備份：%1</translation>
    </message>
    <message>
        <source>The data is backed up.</source>
        <translation>資料已備份。</translation>
    </message>
    <message>
        <source>The backup failed. Please try later.</source>
        <translation>備份失敗，請稍後再試。</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics)</source>
        <translation>iCalendar 檔案 (*.ics)</translation>
    </message>
    <message>
        <source>JSON files (*.json)</source>
        <translation>JSON 檔案 (*.json)</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n item(s).</source>
        <translation>
            <numerusform>已匯出 %n 項。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported: %n record(s) changed.</source>
        <translation>
            <numerusform>已匯入：%n 筆紀錄有變更。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orbit::BusyMask</name>
    <message>
        <source>Loading</source>
        <translation>正在載入</translation>
    </message>
</context>
<context>
    <name>orbit::CalendarDayCell</name>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>還有 %n 項</numerusform>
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
        <translation>週一</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>週二</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>週三</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>週四</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>週五</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>週六</translation>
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
        <translation>關閉</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>標題</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>必填項</translation>
    </message>
    <message>
        <source>Edit label</source>
        <translation>編輯標籤</translation>
    </message>
    <message>
        <source>Card color</source>
        <translation>便箋顏色</translation>
    </message>
    <message>
        <source>Failed to remove the reminder</source>
        <translation>移除提醒失敗</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Failed to save the card</source>
        <translation>保存便箋失敗</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Failed to delete the card</source>
        <translation>刪除便箋失敗</translation>
    </message>
    <message>
        <source>Card color %1</source>
        <translation>便箋顏色 %1</translation>
    </message>
    <message>
        <source>Add checklist</source>
        <translation>添加清單</translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation>清單</translation>
    </message>
    <message>
        <source>Failed to add the checklist</source>
        <translation>添加清單失敗</translation>
    </message>
    <message>
        <source>Add comment</source>
        <translation>添加評注</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>評注</translation>
    </message>
    <message>
        <source>Failed to add the comment</source>
        <translation>添加評注失敗</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>開始日期</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>結束日期</translation>
    </message>
    <message>
        <source>Cancel done</source>
        <translation>取消完成</translation>
    </message>
    <message>
        <source>Mark complete</source>
        <translation>標記完成</translation>
    </message>
    <message>
        <source>Failed to set the reminder</source>
        <translation>設置提醒失敗</translation>
    </message>
    <message>
        <source>Please check the input of the note</source>
        <translation>請檢查便箋的輸入</translation>
    </message>
    <message>
        <source>Please check the input of the checklist</source>
        <translation>請檢查清單的輸入</translation>
    </message>
    <message>
        <source>Please check the input of the comment</source>
        <translation>請檢查評注的輸入</translation>
    </message>
    <message>
        <source>Please set a reminder.</source>
        <translation>請設置提醒時間</translation>
    </message>
</context>
<context>
    <name>orbit::CardGridItemView</name>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Failed to delete the card</source>
        <translation>刪除便箋失敗</translation>
    </message>
</context>
<context>
    <name>orbit::CardView</name>
    <message>
        <source>Mark complete</source>
        <translation>標記完成</translation>
    </message>
    <message>
        <source>Cancel done</source>
        <translation>取消完成</translation>
    </message>
    <message>
        <source>Failed to update the card</source>
        <translation>更新便箋失敗</translation>
    </message>
    <message>
        <source>Move to other Kanban list</source>
        <translation>移動到其他管理區</translation>
    </message>
    <message>
        <source>Move to other Kanban</source>
        <translation>移動到其他看板</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Failed to delete the card</source>
        <translation>刪除便箋失敗</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Failed to move the card</source>
        <translation>移動便箋失敗</translation>
    </message>
</context>
<context>
    <name>orbit::CategoryEditorView</name>
    <message>
        <source>Colour %1</source>
        <translation>顏色 %1</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>標題</translation>
    </message>
    <message>
        <source>Mandatory field</source>
        <translation>必填項</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Edit category</source>
        <translation>編輯分類</translation>
    </message>
    <message>
        <source>Failed to save the category</source>
        <translation>儲存分類失敗</translation>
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
        <translation>請輸入清單任務內容</translation>
    </message>
    <message>
        <source>Delete checklist item</source>
        <translation>刪除清單項</translation>
    </message>
    <message>
        <source>Failed to save the checklist item</source>
        <translation>保存清單項失敗</translation>
    </message>
    <message>
        <source>Failed to set the reminder</source>
        <translation>設置提醒失敗</translation>
    </message>
    <message>
        <source>Failed to remove the reminder</source>
        <translation>移除提醒失敗</translation>
    </message>
    <message>
        <source>Failed to delete the checklist item</source>
        <translation>刪除清單項失敗</translation>
    </message>
</context>
<context>
    <name>orbit::ChecklistPanel</name>
    <message>
        <source>Please enter a name for the to-do list</source>
        <translation>請輸入待辦清單名稱</translation>
    </message>
    <message>
        <source>Delete checklist</source>
        <translation>刪除清單</translation>
    </message>
    <message>
        <source>Add checklist item</source>
        <translation>添加清單項</translation>
    </message>
    <message>
        <source>Failed to save the checklist</source>
        <translation>保存清單失敗</translation>
    </message>
    <message>
        <source>Failed to delete the checklist</source>
        <translation>刪除清單失敗</translation>
    </message>
    <message>
        <source>Failed to add the checklist item</source>
        <translation>添加清單項失敗</translation>
    </message>
    <message>
        <source>Collapse checklist</source>
        <translation>收起清單</translation>
    </message>
    <message>
        <source>Expand checklist</source>
        <translation>展開清單</translation>
    </message>
</context>
<context>
    <name>orbit::ColorSwatchRow</name>
    <message>
        <source>Color %1</source>
        <translation>顏色 %1</translation>
    </message>
</context>
<context>
    <name>orbit::CommentRow</name>
    <message>
        <source>Comment color</source>
        <translation>評注顏色</translation>
    </message>
    <message>
        <source>Please enter the content of the comment</source>
        <translation>請輸入評注內容</translation>
    </message>
    <message>
        <source>Delete comment</source>
        <translation>刪除評注</translation>
    </message>
    <message>
        <source>Failed to delete the comment</source>
        <translation>刪除評注失敗</translation>
    </message>
    <message>
        <source>Failed to save the comment</source>
        <translation>保存評注失敗</translation>
    </message>
</context>
<context>
    <name>orbit::DBusNotifier</name>
    <message>
        <source>Snooze 10 minutes</source>
        <translation>10 分鐘後再提醒</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
</context>
<context>
    <name>orbit::EmailLoginDialog</name>
    <message>
        <source>Login with email</source>
        <translation>使用電子郵箱登錄</translation>
    </message>
</context>
<context>
    <name>orbit::EmailLoginForm</name>
    <message>
        <source>Email</source>
        <translation>郵箱</translation>
    </message>
    <message>
        <source>Please enter your email address</source>
        <translation>請輸入您的電子郵箱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Please enter 6 digits</source>
        <translation>請輸入6位數位</translation>
    </message>
    <message>
        <source>Email Verification Code</source>
        <translation>郵箱驗證碼</translation>
    </message>
    <message>
        <source>Please fill in the 4 digit verification codes received in your e-mail</source>
        <translation>請填寫您郵箱收到的4為數字驗證碼</translation>
    </message>
    <message>
        <source>I want to register an account</source>
        <translation>我要註冊帳號</translation>
    </message>
    <message>
        <source>I want to reset my password</source>
        <translation>我要重置密碼</translation>
    </message>
    <message>
        <source>Send a verification code to my email</source>
        <translation>向我的郵箱發送驗證碼</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>新密碼</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>必填項</translation>
    </message>
    <message>
        <source>Input error</source>
        <translation>輸入有誤</translation>
    </message>
    <message>
        <source>Synchronizing data with server...</source>
        <translation>正在與伺服器同步資料...</translation>
    </message>
    <message>
        <source>Failed to reset password. Please try later.</source>
        <translation>重置密碼未成功。請稍後重試。</translation>
    </message>
    <message>
        <source>Login is not successful. Please try later.</source>
        <translation>登錄未成功。請稍後重試。</translation>
    </message>
</context>
<context>
    <name>orbit::KanbanEditorView</name>
    <message>
        <source>Title</source>
        <translation>標題</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>範本</translation>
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
        <translation>開始日期</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>結束日期</translation>
    </message>
    <message>
        <source>MoveandatoryField</source>
        <translation>必填項</translation>
    </message>
    <message>
        <source>Failed to save the kanban</source>
        <translation>保存看板失敗</translation>
    </message>
    <message>
        <source>Failed to create a kanban from a template</source>
        <translation>從範本創建看板失敗</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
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
        <translation>添加標籤</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>未開始</translation>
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
        <translation>已暫停</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>已逾期</translation>
    </message>
    <message>
        <source>Failed to set the status</source>
        <translation>設定狀態失敗</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Create Kanban based on this template</source>
        <translation>基於此範本創建看板</translation>
    </message>
    <message>
        <source>Save as template</source>
        <translation>保存為範本</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Failed to delete the kanban</source>
        <translation>刪除看板失敗</translation>
    </message>
    <message>
        <source>Failed to create Kanban from the template</source>
        <translation>基於範本創建看板失敗</translation>
    </message>
    <message>
        <source>Failed to create template</source>
        <translation>創建範本失敗</translation>
    </message>
    <message>
        <source>Created Kanban from the template successfully</source>
        <translation>創建看板成功,可在看板頁查看。</translation>
    </message>
    <message>
        <source>Template creation completed</source>
        <translation>創建範本已完成</translation>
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
    <name>orbit::KanbanPickerSection</name>
    <message>
        <source>Nothing</source>
        <translation>什麼都沒有</translation>
    </message>
</context>
<context>
    <name>orbit::KanbanView</name>
    <message>
        <source>Create a Kanban list</source>
        <translation>創建看板管理區</translation>
    </message>
    <message>
        <source>Nothing</source>
        <translation>什麼都沒有</translation>
    </message>
    <message>
        <source>Click on the top right of the page + create management area</source>
        <translation>點擊頁面右上方+創建管理區</translation>
    </message>
    <message>
        <source>Failed to move the list</source>
        <translation>移動管理區失敗</translation>
    </message>
</context>
<context>
    <name>orbit::KbListEditorView</name>
    <message>
        <source>Title</source>
        <translation>標題</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>MoveandatoryField</source>
        <translation>必填項</translation>
    </message>
    <message>
        <source>Failed to save the list</source>
        <translation>保存管理區失敗</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Kanban list</source>
        <translation>管理區</translation>
    </message>
</context>
<context>
    <name>orbit::KbListItemView</name>
    <message>
        <source>Nothing</source>
        <translation>什麼都沒有</translation>
    </message>
    <message>
        <source>Right-click to add a card</source>
        <translation>右鍵管理區添加便箋</translation>
    </message>
    <message>
        <source>Failed to add a card</source>
        <translation>添加便箋失敗</translation>
    </message>
    <message>
        <source>Add card</source>
        <translation>添加便笺</translation>
    </message>
    <message>
        <source>Edit Kanban list</source>
        <translation>編輯管理區</translation>
    </message>
    <message>
        <source>Delete kanban list</source>
        <translation>刪除管理區</translation>
    </message>
    <message>
        <source>Failed to delete the list</source>
        <translation>刪除管理區失敗</translation>
    </message>
    <message>
        <source>Failed to move the card</source>
        <translation>移動便箋失敗</translation>
    </message>
</context>
<context>
    <name>orbit::LabelEditorView</name>
    <message>
        <source>Title</source>
        <translation>標題</translation>
    </message>
    <message>
        <source>Label color %1</source>
        <translation>標籤顏色 %1</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>必填項</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Edit label</source>
        <translation>編輯標籤</translation>
    </message>
    <message>
        <source>Failed to save the label</source>
        <translation>保存標籤失敗</translation>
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
        <translation>已使用的標籤</translation>
    </message>
    <message>
        <source>Recently used labels</source>
        <translation>最近使用過的標籤</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Failed to delete the label</source>
        <translation>刪除標籤失敗</translation>
    </message>
    <message>
        <source>Failed to add the label</source>
        <translation>添加標籤失敗</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>標籤</translation>
    </message>
</context>
<context>
    <name>orbit::MainView</name>
    <message>
        <source>Only changed data</source>
        <translation>僅同步變更數據</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設置</translation>
    </message>
</context>
<context>
    <name>orbit::NewPlanSetupView</name>
    <message>
        <source>Plan Title</source>
        <translation>計劃標題</translation>
    </message>
    <message>
        <source>Enter a name for the new plan</source>
        <translation>為新計劃輸入名稱</translation>
    </message>
    <message>
        <source>Plan type</source>
        <translation>計劃類型</translation>
    </message>
    <message>
        <source>Ebbinghaus plan</source>
        <translation>艾賓浩斯計劃</translation>
    </message>
    <message>
        <source>Generating a planned task by Ebbinghaus memory curve</source>
        <translation>按艾賓浩斯記憶曲生成計劃任務</translation>
    </message>
    <message>
        <source>Custom plan</source>
        <translation>自定義計劃</translation>
    </message>
    <message>
        <source>One first task at the start time; add the further tasks yourself when you need them</source>
        <translation>在開始時間生成第一個任務，其餘任務按需自行添加</translation>
    </message>
    <message>
        <source>Template type</source>
        <translation>模版類型</translation>
    </message>
    <message>
        <source>Classic period</source>
        <translation>經典週期</translation>
    </message>
    <message>
        <source>Extended period</source>
        <translation>加長週期</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>開始時間</translation>
    </message>
    <message>
        <source>Mandatory field</source>
        <translation>必填項</translation>
    </message>
    <message>
        <source>Failed to create the plan</source>
        <translation>創建計劃失敗</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>New plan</source>
        <translation>新建計劃</translation>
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
        <translation>編輯</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Failed to delete the category</source>
        <translation>刪除分類失敗</translation>
    </message>
    <message>
        <source>Plan category</source>
        <translation>計畫分類</translation>
    </message>
</context>
<context>
    <name>orbit::PlanEditorView</name>
    <message>
        <source>Plan</source>
        <translation>計劃</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Software error</source>
        <translation>軟體錯誤</translation>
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
        <translation>計劃</translation>
    </message>
    <message>
        <source>Nothing</source>
        <translation>什麼都沒有</translation>
    </message>
    <message>
        <source>Click + to create plan in the upper-right corner of the page</source>
        <translation>點頁面右上角的 + 創建計劃</translation>
    </message>
    <message>
        <source>Create a new template based on this</source>
        <translation>以此為範本新建</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Failed to create the plan</source>
        <translation>創建計劃失敗</translation>
    </message>
    <message>
        <source>Failed to delete the plan</source>
        <translation>刪除計劃失敗</translation>
    </message>
    <message>
        <source>Failed to save the plan</source>
        <translation>儲存計劃失敗</translation>
    </message>
</context>
<context>
    <name>orbit::PlanView</name>
    <message>
        <source>What can plans do for me</source>
        <translation>計劃可以幫我做什麼</translation>
    </message>
    <message>
        <source>Ebbinghaus plans can be used as periodic reviews to consolidate memory. Custom plan can be used to develop any set of related tasks. </source>
        <translation>艾賓浩斯計劃可以用作週期性複習鞏固記憶。
自定義計劃可以用來制定任意一組相關任務。</translation>
    </message>
    <message>
        <source>Plan Title</source>
        <translation>計劃標題</translation>
    </message>
    <message>
        <source>Plan description</source>
        <translation>計劃描述</translation>
    </message>
    <message>
        <source>Scheduled task</source>
        <translation>計劃任務</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Failed to save the plan</source>
        <translation>儲存計劃失敗</translation>
    </message>
    <message>
        <source>Failed to add the task</source>
        <translation>添加任務失敗</translation>
    </message>
</context>
<context>
    <name>orbit::ProgressRing</name>
    <message>
        <source>Loading</source>
        <translation>正在載入</translation>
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
        <translation>設置提醒</translation>
    </message>
</context>
<context>
    <name>orbit::RestoreDialog</name>
    <message>
        <source>Restore a backup</source>
        <translation>還原備份</translation>
    </message>
    <message>
        <source>The current data is backed up first. After the restore, the next synchronization brings back what changed on other devices since the backup.</source>
        <translation>會先備份目前的資料。還原之後，下一次同步會帶回備份之後在其他裝置上所做的變更。</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>備份</translation>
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
        <translation>紀錄數</translation>
    </message>
    <message>
        <source>Looking for backups...</source>
        <translation>正在尋找備份...</translation>
    </message>
    <message>
        <source>Restoring...</source>
        <translation>正在還原...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>無法讀取</translation>
    </message>
    <message>
        <source>There is no backup yet.</source>
        <translation>還沒有備份。</translation>
    </message>
    <message>
        <source>The backup is restored. Synchronize to bring in what changed elsewhere since.</source>
        <translation>備份已還原。請同步以帶回其他地方在此之後的變更。</translation>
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
    <message>
        <source>The data folder cannot be used.</source>
        <translation>無法使用資料夾。</translation>
    </message>
    <message>
        <source>Orbit keeps your data in %1, but no file can be created or written there. Check that the folder exists and that you may write to it, then start Orbit again.</source>
        <translation>Orbit 將資料保存在 %1，但無法在該處建立或寫入檔案。請檢查該資料夾是否存在以及您是否有寫入權限，然後重新啟動 Orbit。</translation>
    </message>
    <message>
        <source>Orbit could not start.</source>
        <translation>Orbit 無法啟動。</translation>
    </message>
    <message>
        <source>Your data file was not the cause. The reason is below; please start Orbit again.</source>
        <translation>原因不在您的資料檔案。具體原因見下方；請重新啟動 Orbit。</translation>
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
        <translation>必填項</translation>
    </message>
</context>
<context>
    <name>orbit::SearchView</name>
    <message>
        <source>Search plans, tasks, boards and cards</source>
        <translation>搜尋計劃、任務、看板和便箋</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Close search</source>
        <translation>關閉搜尋</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>搜尋結果</translation>
    </message>
    <message>
        <source>Find plans, tasks, boards, cards, checklists, comments and labels.</source>
        <translation>尋找計劃、任務、看板、便箋、清單、評注和標籤。</translation>
    </message>
    <message>
        <source>Plans</source>
        <translation>計劃</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>任務</translation>
    </message>
    <message>
        <source>Plan categories</source>
        <translation>計劃分類</translation>
    </message>
    <message>
        <source>Kanbans</source>
        <translation>看板</translation>
    </message>
    <message>
        <source>Lists</source>
        <translation>管理區</translation>
    </message>
    <message>
        <source>Cards</source>
        <translation>便箋</translation>
    </message>
    <message>
        <source>Checklists</source>
        <translation>清單</translation>
    </message>
    <message>
        <source>Checklist items</source>
        <translation>清單項</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>評注</translation>
    </message>
    <message>
        <source>Labels</source>
        <translation>標籤</translation>
    </message>
    <message>
        <source>Nothing matches &quot;%1&quot;.</source>
        <translation>沒有與「%1」相符的內容。</translation>
    </message>
    <message>
        <source>1 result</source>
        <translation>1 個結果</translation>
    </message>
    <message>
        <source>%1 results</source>
        <translation>%1 個結果</translation>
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
        <translation>設置</translation>
    </message>
    <message>
        <source>Current theme</source>
        <translation>當前主題</translation>
    </message>
    <message>
        <source>Follow the system</source>
        <translation>跟隨系統</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>淺色主題</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>深色主題</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Data synchronization watermark</source>
        <translation>數據同步水印</translation>
    </message>
    <message>
        <source>All data from scratch</source>
        <translation>重頭同步全部數據</translation>
    </message>
    <message>
        <source>Check how to synchronize data among different devices.</source>
        <translation>查看如何在多設備間同步資料。</translation>
    </message>
    <message>
        <source>Synchronizing data with server...</source>
        <translation>正在與伺服器同步資料...</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>當前版本</translation>
    </message>
    <message>
        <source>Check new version</source>
        <translation>檢查新版本</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Clean up orphan data and correct records.</source>
        <translation>清理殘留資料和修正錯誤紀錄。</translation>
    </message>
    <message>
        <source>Delete account permanently</source>
        <translation>永久刪除賬戶</translation>
    </message>
    <message>
        <source>Please try later.</source>
        <translation>請稍後重試。</translation>
    </message>
    <message>
        <source>There is a new version available. You can update from our official website %1</source>
        <translation>有新版本可用。您可以從我們的官方網站 %1 進行更新。</translation>
    </message>
    <message>
        <source>The current version is already the latest.</source>
        <translation>當前版本已經是最新版本。</translation>
    </message>
    <message>
        <source>The data maintenance is done.</source>
        <translation>已完成資料維護。</translation>
    </message>
    <message>
        <source>The data maintenance failed. Please try later.</source>
        <translation>資料維護未完成。請稍後重試。</translation>
    </message>
</context>
<context>
    <name>orbit::TabAboutView</name>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Thanks for using Orbit On Desktop</source>
        <translation>感謝您使用《Orbit》桌面端</translation>
    </message>
    <message>
        <source>If you have any questions, please feel free to contact us.</source>
        <translation>如果您有任何問題,請隨時與我們聯繫。</translation>
    </message>
    <message>
        <source>WeChat official account</source>
        <translation>微信公眾號</translation>
    </message>
    <message>
        <source>XiaoHongShu official account</source>
        <translation>小紅書公眾號</translation>
    </message>
    <message>
        <source>QQ online service</source>
        <translation>QQ 在線服務</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>郵箱</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>已複製到剪貼板</translation>
    </message>
    <message>
        <source>Service Agreement</source>
        <translation>《服務協定》</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>《隱私條款》</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>版本 </translation>
    </message>
    <message>
        <source>Built with Qt %1</source>
        <translation>基於 Qt %1 構建</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>&apos;Orbit On Desktop&apos; is an auxiliary tool for &apos;Orbit To do&apos; for iOS.</source>
        <translation>《Orbit》桌面端是iOS《Orbit》的桌面輔助工具。</translation>
    </message>
</context>
<context>
    <name>orbit::TabCalendarView</name>
    <message>
        <source>Calendar</source>
        <translation>日曆</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>上個月</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>下個月</translation>
    </message>
    <message>
        <source>Add card</source>
        <translation>添加便笺</translation>
    </message>
    <message>
        <source>Jump to current date</source>
        <translation>跳轉到當前日期</translation>
    </message>
    <message>
        <source>Choose a month</source>
        <translation>選擇月份</translation>
    </message>
    <message>
        <source>Failed to add the card</source>
        <translation>無法添加便箋</translation>
    </message>
</context>
<context>
    <name>orbit::TabKanbanView</name>
    <message>
        <source>Create a Kanban</source>
        <translation>創建看板</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>看板</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>歸檔</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>範本</translation>
    </message>
    <message>
        <source>Software error</source>
        <translation>軟體錯誤</translation>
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
        <translation>刷新賬戶信息</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>Orbit On Desktop is an assistant tool for mobile APP Orbit. If you need full capabilities, please use mobile APP to obtain. </source>
        <translation>《Orbit桌面端》是《Orbit》移動端的輔助工具。如果您需要完整的功能支援,請前往移動端APP獲取。 </translation>
    </message>
    <message>
        <source>Login ID</source>
        <translation>登錄號</translation>
    </message>
    <message>
        <source>Primary login ID</source>
        <translation>主登錄號</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Please enter 6 digits</source>
        <translation>請輸入6位數位</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Abandon</source>
        <translation>放棄</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>已複製到剪貼板</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>必填項</translation>
    </message>
    <message>
        <source>Input error</source>
        <translation>輸入有誤</translation>
    </message>
    <message>
        <source>New password is set successfully</source>
        <translation>已成功設置密碼</translation>
    </message>
    <message>
        <source>New password is not set successfully. Please try later.</source>
        <translation>新密碼設置未成功。請稍後重試。</translation>
    </message>
    <message>
        <source>Please try later.</source>
        <translation>請稍後重試。</translation>
    </message>
</context>
<context>
    <name>orbit::TabMyCardsView</name>
    <message>
        <source>Cards</source>
        <translation>便箋</translation>
    </message>
    <message>
        <source>Add card</source>
        <translation>添加便笺</translation>
    </message>
    <message>
        <source>Filter cards by status</source>
        <translation>按狀態篩選</translation>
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
        <translation>添加便箋失敗</translation>
    </message>
</context>
<context>
    <name>orbit::TabPlanView</name>
    <message>
        <source>Plan</source>
        <translation>計劃</translation>
    </message>
    <message>
        <source>Create a plan</source>
        <translation>創建計劃</translation>
    </message>
    <message>
        <source>Filter plans by status</source>
        <translation>按狀態篩選</translation>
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
        <translation>全部分類</translation>
    </message>
    <message>
        <source>Not categorized</source>
        <translation>未分類</translation>
    </message>
    <message>
        <source>Select category</source>
        <translation>選擇分類</translation>
    </message>
</context>
<context>
    <name>orbit::TaskListItemView</name>
    <message>
        <source>The task already exists at the selected time</source>
        <translation>所選時間已有任務存在</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>Failed to save the task</source>
        <translation>儲存任務失敗</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Rate: %1</source>
        <translation>評分：%1</translation>
    </message>
    <message>
        <source>Time used: %1</source>
        <translation>用時：%1</translation>
    </message>
    <message>
        <source>Failed to delete the task</source>
        <translation>刪除任務失敗</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Time Cost</source>
        <translation>用時</translation>
    </message>
</context>
<context>
    <name>orbit::TermsDialog</name>
    <message>
        <source>Service Agreement</source>
        <translation>《服務協定》</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>《隱私條款》</translation>
    </message>
</context>
<context>
    <name>orbit::TimeInputView</name>
    <message>
        <source>hour</source>
        <translation>小時</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>分鐘</translation>
    </message>
</context>
<context>
    <name>orbit::TitledDialog</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>orbit::UnavailableView</name>
    <message>
        <source>Nothing</source>
        <translation>無</translation>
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
        <translation>使用電子郵箱登錄</translation>
    </message>
    <message>
        <source>Can&apos;t find the login method you want?</source>
        <translation>沒有找到你想要的登入方式？</translation>
    </message>
    <message>
        <source>I have read and accept the following agreement.</source>
        <translation>我已閱讀並接受如下協定。</translation>
    </message>
    <message>
        <source>Service Agreement</source>
        <translation>《服務協定》</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>《隱私條款》</translation>
    </message>
</context>
</TS>
