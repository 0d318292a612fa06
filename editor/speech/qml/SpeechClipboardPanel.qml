import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The "Clipboard Staging" panel: dictated text waiting on the clipboard.
Window {
    id: panel
    required property QtObject model

    title: "Clipboard Staging"
    width: 460
    height: 320
    minimumWidth: 460
    minimumHeight: 320
    maximumWidth: 460
    maximumHeight: 320
    color: palette.window

    // A compact button as wide as its title (not the style's 80 px minimum);
    // the title is elided, and shown whole in a tool tip, when the row is
    // short of room.
    component PanelButton: Button {
        id: button
        font.pixelSize: 12
        leftPadding: 7
        rightPadding: 7
        topPadding: 4
        bottomPadding: 4
        implicitWidth: Math.max(48, implicitContentWidth + leftPadding + rightPadding)
        ToolTip.visible: hovered && contentItem.truncated
        ToolTip.text: text
        contentItem: Text {
            text: button.text
            font: button.font
            color: button.palette.buttonText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    ColumnLayout {
        x: 16
        y: 16
        width: panel.width - 32
        height: panel.height - 32
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: "Dictated text is on the clipboard"
            font.bold: true
            font.pixelSize: 15
        }
        Label {
            Layout.fillWidth: true
            Layout.maximumWidth: panel.width - 32
            text: "Qivra tried to paste into " + panel.model.targetAppName
                  + ". You can edit the text here, copy it again, or paste it manually wherever you need it."
            font.pixelSize: 12
            // Two lines at most: a long application name is elided.
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: palette.placeholderText
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 150
            background: Rectangle {
                radius: 8
                color: palette.base
                border.width: 1
                border.color: Qt.rgba(0.5, 0.5, 0.5, 0.2)
            }
            TextArea {
                objectName: "stagedText"
                text: panel.model.stagedText
                wrapMode: TextEdit.Wrap
                background: null
                onTextChanged: if (text !== panel.model.stagedText) panel.model.stagedText = text
            }
        }
        Label {
            objectName: "status"
            Layout.fillWidth: true
            Layout.maximumWidth: panel.width - 32
            text: panel.model.statusMessage
            font.pointSize: 9
            color: palette.placeholderText
            elide: Text.ElideRight
        }
        // "Copy Again" and "Done" keep their titles; the paste and restore
        // buttons give way, the longer title more, so every button fits.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            PanelButton {
                objectName: "copyAgain"
                text: "Copy Again"
                onClicked: panel.model.copyAgain()
            }
            PanelButton {
                objectName: "paste"
                visible: panel.model.canPasteIntoTargetApp
                text: panel.model.pasteButtonTitle
                highlighted: true
                Layout.fillWidth: true
                Layout.minimumWidth: 64
                Layout.maximumWidth: implicitWidth
                onClicked: panel.model.pasteAgain()
            }
            PanelButton {
                objectName: "restore"
                visible: panel.model.canRestorePreviousClipboard
                text: "Restore Previous Clipboard"
                Layout.fillWidth: true
                Layout.minimumWidth: 64
                Layout.maximumWidth: implicitWidth
                onClicked: panel.model.restorePreviousClipboard()
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredWidth: 0
            }
            PanelButton {
                objectName: "done"
                text: "Done"
                onClicked: panel.model.close()
            }
        }
    }
}
