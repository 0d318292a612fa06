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
            font.pointSize: 13
        }
        Label {
            Layout.fillWidth: true
            Layout.maximumWidth: panel.width - 32
            text: "Qivra tried to paste into " + panel.model.targetAppName
                  + ". You can edit the text here, copy it again, or paste it manually wherever you need it."
            wrapMode: Text.WordWrap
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
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Button {
                objectName: "copyAgain"
                text: "Copy Again"
                font.pixelSize: 12
                leftPadding: 6
                rightPadding: 6
                onClicked: panel.model.copyAgain()
            }
            Button {
                objectName: "paste"
                visible: panel.model.canPasteIntoTargetApp
                text: panel.model.pasteButtonTitle
                font.pixelSize: 12
                leftPadding: 6
                rightPadding: 6
                highlighted: true
                onClicked: panel.model.pasteAgain()
            }
            Button {
                objectName: "restore"
                visible: panel.model.canRestorePreviousClipboard
                text: "Restore Previous Clipboard"
                font.pixelSize: 12
                leftPadding: 6
                rightPadding: 6
                onClicked: panel.model.restorePreviousClipboard()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "done"
                text: "Done"
                font.pixelSize: 12
                leftPadding: 6
                rightPadding: 6
                onClicked: panel.model.close()
            }
        }
    }
}
