<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-Hans">
<context>
    <name>orbit::KanbanModel</name>
    <message>
        <source>To-do list</source>
        <translation>待办列表</translation>
    </message>
</context>
</TS>
