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
</TS>
