import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The shortcut the model proposed: name, description, numbered commands and
// the suggested trigger, with Create Shortcut and Re-analyze.
Pane {
    id: card

    required property var teach

    padding: 12
    background: Rectangle {
        radius: 8
        color: Qt.rgba(0.96, 0.76, 0.07, 0.10)
        border.color: Qt.rgba(0.96, 0.76, 0.07, 0.35)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Image {
                sourceSize: Qt.size(14, 14)
                source: "image://symbol/lightbulb.fill?color=" + encodeURIComponent("#e5a50a")
            }
            Label {
                text: qsTr("Suggested Shortcut")
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: card.palette.placeholderText
            }
        }
        Label {
            objectName: "suggestionName"
            Layout.fillWidth: true
            text: card.teach.suggestionName
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            visible: text !== ""
            text: card.teach.suggestionDescription
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: card.palette.placeholderText
            wrapMode: Text.Wrap
        }
        Label {
            text: qsTr("Actions")
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: card.palette.placeholderText
        }
        Repeater {
            model: card.teach.suggestionActions
            delegate: RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 6
                Label {
                    text: modelData.number
                    font.pixelSize: 11
                    font.family: "monospace"
                    color: card.palette.placeholderText
                }
                Label {
                    Layout.fillWidth: true
                    text: modelData.name + "  \u2014  " + modelData.pluginType
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
        }
        RowLayout {
            visible: card.teach.hasTrigger
            spacing: 4
            Image {
                sourceSize: Qt.size(12, 12)
                source: "image://symbol/keyboard?color=" + encodeURIComponent(card.palette.placeholderText)
            }
            Label {
                text: card.teach.suggestionTrigger
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: card.palette.placeholderText
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                objectName: "createShortcut"
                Layout.fillWidth: true
                highlighted: true
                text: qsTr("Create Shortcut")
                icon.source: "image://symbol/plus.circle.fill"
                Accessible.name: qsTr("Create Shortcut")
                onClicked: card.teach.createShortcut()
            }
            Button {
                objectName: "reanalyze"
                icon.source: "image://symbol/arrow.clockwise"
                Accessible.name: qsTr("Re-analyze the recording")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Re-analyze the recording")
                onClicked: card.teach.analyze()
            }
        }
    }
}
