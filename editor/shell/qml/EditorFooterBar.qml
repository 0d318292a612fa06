import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The status strip along the bottom of the editor: the engine, the counts,
// the context shown, the version and the manual.
ToolBar {
    id: bar

    required property var editor

    position: ToolBar.Footer
    implicitHeight: 36

    component Caption: Label {
        font.pixelSize: 11
        color: bar.palette.placeholderText
        textFormat: Text.PlainText
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        RowLayout {
            spacing: 8
            RowLayout {
                spacing: 4
                Rectangle {
                    objectName: "footerEngineDot"
                    implicitWidth: 8
                    implicitHeight: 8
                    radius: 4
                    color: bar.editor.engineRunning ? "#2ec27e" : "#e01b24"
                }
                Caption {
                    objectName: "footerEngineText"
                    text: bar.editor.engineRunning ? qsTr("Engine Running") : qsTr("Engine Stopped")
                }
            }
            Caption { text: "·" }
            Caption { objectName: "footerShortcuts"; text: bar.editor.shortcutsCountText }
            Caption { text: "·" }
            Caption { objectName: "footerCommands"; text: bar.editor.commandsCountText }
            Caption { text: "·" }
            Caption { objectName: "footerLaunchers"; text: bar.editor.launchersCountText }
            Caption { text: "·"; visible: bar.editor.footerContextLabel !== "" }
            Caption {
                objectName: "footerContext"
                visible: text !== ""
                text: bar.editor.footerContextLabel
                elide: Text.ElideRight
                color: bar.editor.footerContextAccent ? bar.palette.highlight : bar.palette.placeholderText
            }
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
        Caption { objectName: "footerVersion"; text: bar.editor.versionLabel }
        ToolButton {
            objectName: "helpButton"
            padding: 2
            icon.source: "image://symbol/questionmark.circle.fill?color=" + encodeURIComponent("#3584e4")
            icon.width: 20
            icon.height: 20
            icon.color: "transparent"
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Open Manual")
            onClicked: bar.editor.openManual()
        }
    }
}
