import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// "Try Next" and one button per suggestion; a click sends the suggestion.
ColumnLayout {
    id: root

    required property var suggestions
    required property color accent
    required property var workspace

    visible: suggestions.length > 0
    spacing: 8
    Label {
        text: qsTr("Try Next").toUpperCase()
        font.bold: true
        font.pixelSize: 11
        opacity: 0.7
    }
    ColumnLayout {
        spacing: 6
        Repeater {
            model: root.suggestions
            Button {
                required property var modelData
                text: modelData.plain
                palette.buttonText: root.accent
                Accessible.name: modelData.plain
                onClicked: root.workspace.chooseSuggestion(modelData.plain)
            }
        }
    }
}
