import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The speech dictionary of the Speech area over a SpeechDictionaryModel
// (`model`): heard phrases and what to write instead, saved on request.
Frame {
    id: group

    required property var model

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        Button {
            objectName: "dictionaryDisclosure"
            flat: true
            text: (group.model.expanded ? "▾ " : "▸ ") + qsTr("Speech Dictionary")
            Accessible.name: qsTr("Speech Dictionary")
            onClicked: group.model.expanded = !group.model.expanded
        }
        Loader {
            Layout.fillWidth: true
            active: group.model.expanded
            visible: active
            sourceComponent: contents
        }
    }

    Component {
        id: contents
        ColumnLayout {
            spacing: 10
            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: group.palette.placeholderText
                text: qsTr("Teach Qivra how to rewrite phrases after transcription. Built-ins already cover common cases like \"qiv ra\" -> \"Qivra\" and \"cute creator\" -> \"QtCreator\".")
            }
            Label {
                visible: group.model.count === 0
                text: qsTr("No custom entries yet.")
                font.pixelSize: 11
                color: group.palette.placeholderText
            }
            Repeater {
                model: group.model
                delegate: RowLayout {
                    required property int index
                    required property string pattern
                    required property string replacement
                    Layout.fillWidth: true
                    spacing: 8
                    TextField {
                        Layout.fillWidth: true
                        placeholderText: qsTr("Heard phrase")
                        text: pattern
                        onTextEdited: group.model.setPattern(index, text)
                        Accessible.name: qsTr("Heard phrase %1").arg(index + 1)
                    }
                    Image {
                        sourceSize: Qt.size(12, 12)
                        source: "image://symbol/arrow.right?color=" + encodeURIComponent(group.palette.placeholderText)
                    }
                    TextField {
                        Layout.fillWidth: true
                        placeholderText: qsTr("Replace with")
                        text: replacement
                        onTextEdited: group.model.setReplacement(index, text)
                        Accessible.name: qsTr("Replacement %1").arg(index + 1)
                    }
                    ToolButton {
                        icon.source: "image://symbol/minus.circle"
                        Accessible.name: qsTr("Remove correction %1").arg(index + 1)
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Remove this custom correction")
                        ToolTip.delay: 600
                        onClicked: group.model.remove(index)
                    }
                }
            }
            RowLayout {
                spacing: 8
                Button {
                    text: qsTr("Add Correction")
                    icon.source: "image://symbol/plus"
                    Accessible.name: text
                    onClicked: group.model.add()
                }
                Button {
                    text: qsTr("Save Dictionary")
                    highlighted: true
                    Accessible.name: text
                    onClicked: group.model.save()
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
