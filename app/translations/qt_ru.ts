<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Qt's own texts that Qt's Russian translation leaves in English, and
     two it gives other keys; installed after it, so asked first. -->
<TS version="2.1" language="ru_RU">
<context>
    <name>QAbstractFileIconProvider</name>
    <!-- The type column of the file dialogs. -->
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Диск</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Ярлык</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестный</translation>
    </message>
</context>
<context>
    <name>QFontDatabase</name>
    <!-- Style names as the fonts spell them, shown in the font dialog. -->
    <message>
        <source>Regular</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Roman</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Bold Italic</source>
        <translation>Полужирный курсив</translation>
    </message>
    <message>
        <source>Bold Oblique</source>
        <translation>Полужирный наклонный</translation>
    </message>
    <message>
        <source>Light Italic</source>
        <translation>Светлый курсив</translation>
    </message>
    <message>
        <source>Light Oblique</source>
        <translation>Светлый наклонный</translation>
    </message>
    <message>
        <source>Medium Italic</source>
        <translation>Средний курсив</translation>
    </message>
    <message>
        <source>SemiBold</source>
        <translation>Полужирный</translation>
    </message>
    <message>
        <source>SemiBold Italic</source>
        <translation>Полужирный курсив</translation>
    </message>
    <message>
        <source>ExtraLight</source>
        <translation>Сверхсветлый</translation>
    </message>
    <message>
        <source>ExtraBold</source>
        <translation>Жирный</translation>
    </message>
    <message>
        <source>Condensed</source>
        <translation>Узкий</translation>
    </message>
    <message>
        <source>Condensed Bold</source>
        <translation>Узкий полужирный</translation>
    </message>
    <message>
        <source>Condensed Oblique</source>
        <translation>Узкий наклонный</translation>
    </message>
    <message>
        <source>Condensed Bold Oblique</source>
        <translation>Узкий полужирный наклонный</translation>
    </message>
</context>
<context>
    <name>QFontDialog</name>
    <!-- The font dialog's effects, with their first letters as keys. -->
    <message>
        <source>Stri&amp;keout</source>
        <translation>&amp;Зачёркнутый</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Подчёркнутый</translation>
    </message>
</context>
</TS>
