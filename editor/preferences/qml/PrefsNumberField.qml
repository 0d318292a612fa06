import QtQuick
import QtQuick.Controls

// A number field that hands its text back on Return or when focus
// leaves; the model reads it in the user's locale and may keep its value.
TextField {
    id: field

    property string value
    signal commit(string text)
    // Return, after the text was committed.
    signal returnPressed()

    text: value
    horizontalAlignment: TextInput.AlignRight
    selectByMouse: true
    onAccepted: {
        field.commit(text)
        field.returnPressed()
    }
    onEditingFinished: {
        field.commit(text)
        text = Qt.binding(() => field.value)
    }
}
