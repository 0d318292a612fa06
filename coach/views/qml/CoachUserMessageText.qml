import QtQuick

// What the user typed, exactly as typed: no Markdown, selectable.
TextEdit {
    required property string richText
    required property string plainText

    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.RichText
    horizontalAlignment: TextEdit.AlignRight
    color: "white"
    text: richText
    Accessible.role: Accessible.StaticText
    Accessible.name: plainText
}
