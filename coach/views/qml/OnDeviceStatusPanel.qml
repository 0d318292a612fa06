import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The on-device provider's panel over an OnDeviceStatusPanelModel (`panel`):
// the header, then the note, the setup steps or the ready line by status.
Pane {
    id: root

    required property var panel

    padding: 12
    background: Rectangle { radius: 10; color: Qt.rgba(0.11, 0.44, 0.85, 0.06) }
    ColumnLayout {
        width: root.availableWidth
        spacing: 10
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            CoachSymbol {
                Layout.alignment: Qt.AlignTop
                name: root.panel.headerSymbol
                tint: root.panel.status === "ready" ? "#26a269" : "#1c71d8"
                size: 22
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    spacing: 8
                    Label { text: qsTr("On-device — no API key"); font.weight: Font.DemiBold }
                    Label {
                        text: qsTr("FREE")
                        font.pixelSize: 10
                        font.bold: true
                        color: "#26a269"
                        leftPadding: 6; rightPadding: 6; topPadding: 2; bottomPadding: 2
                        background: Rectangle { radius: height / 2; color: Qt.rgba(0.15, 0.64, 0.41, 0.15) }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("Private, no per-question cost. Choose this to try Coach immediately, then switch to OpenAI, Anthropic, or Gemini to compare.")
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    opacity: 0.7
                }
            }
        }
        Label {
            visible: root.panel.status === "unsupportedOS"
            Layout.fillWidth: true
            text: root.panel.availabilityNote
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: "#e66100"
        }
        ColumnLayout {
            visible: root.panel.status === "needsSetup"
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: root.panel.setupCaption
                wrapMode: Text.Wrap
                font.pixelSize: 11
                opacity: 0.7
            }
            Repeater {
                model: root.panel.setupLines
                Label { required property string modelData; text: modelData; font.pixelSize: 11 }
            }
            Button { text: qsTr("Check Again"); onClicked: root.panel.checkAgain() }
        }
        ColumnLayout {
            visible: root.panel.status === "ready"
            spacing: 2
            Label { text: qsTr("Apple Intelligence is ready."); color: "#26a269" }
            Label { text: root.panel.modelGeneration; font.pixelSize: 11; opacity: 0.7 }
        }
    }
}
