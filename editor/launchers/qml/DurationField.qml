import QtQuick
import QtQuick.Controls

// A 60-point field for seconds in the user's locale; the model reads the
// text and keeps its value when the text is no number.
TextField {
    id: field

    property string value: ""
    property string accessibleName: ""
    signal edited(string text)

    implicitWidth: 60
    placeholderText: qsTr("sec")
    text: value
    Accessible.name: accessibleName
    onTextEdited: field.edited(text)
    onEditingFinished: text = Qt.binding(() => field.value)
}
