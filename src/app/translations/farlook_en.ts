<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>PreBreakWarningModel</name>
    <message numerus="yes">
        <source>Break in %n second(s)</source>
        <translation>
            <numerusform>Break in %n second</numerusform>
            <numerusform>Break in %n seconds</numerusform>
        </translation>
    </message>
</context>
</TS>
