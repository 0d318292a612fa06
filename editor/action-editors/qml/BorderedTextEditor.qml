import QtQuick
import QtQuick.Controls

// A scrollable multi-line text box in a rounded frame, in the row's font. `edited(text)`
// reports each change the user makes.
ScrollView {
    id: editor

    property alias text: area.text
    property real minHeight: 80
    // What a screen reader calls the box.
    property string accessibleName: ""
    signal edited(string text)

    implicitHeight: minHeight
    contentWidth: availableWidth
    clip: true

    TextArea {
        id: area
        objectName: editor.objectName !== "" ? editor.objectName + "Area" : ""
        padding: 6
        Accessible.name: editor.accessibleName
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        onTextChanged: if (activeFocus) editor.edited(text)
        background: Rectangle {
            color: editor.palette.base
            border.color: editor.palette.mid
            border.width: 1
            radius: 6
        }
    }
}
