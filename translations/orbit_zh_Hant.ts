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
</TS>
