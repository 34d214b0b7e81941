<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh-Hant">
<context>
    <name>orbit::KanbanModel</name>
    <message>
        <source>To-do list</source>
        <translation>待辦清單</translation>
    </message>
</context>
</TS>
