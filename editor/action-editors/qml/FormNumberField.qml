import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A number field bound to one entry of the command, read and written in the
// user's locale; text that does not read as a number writes nothing.
TextField {
    id: field

    property var model: null
    property string key: ""
    property real fallback: 0
    property bool whole: false
    property string accessibleName: ""

    Layout.preferredWidth: 80
    horizontalAlignment: Text.AlignRight
    text: model ? (model.revision, model.numberText(key, fallback, whole)) : ""
    onTextEdited: model.setNumberText(key, text, whole)
    Accessible.name: accessibleName
}
