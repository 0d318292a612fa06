import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The status strip along the bottom of the editor: the engine, the counts,
// the context shown, the version and the manual.
BarGround {
    id: bar

    required property var editor

    footer: true
    implicitHeight: 36

    // Plain texts and dots: a Label costs the window's first frame more.
    component Caption: Text {
        font.pixelSize: 11
        color: bar.palette.placeholderText
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    component Dot: Rectangle {
        width: 2
        height: 2
        radius: 1
        color: bar.palette.placeholderText
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        RowLayout {
            spacing: 8
            Row {
                spacing: 4
                Rectangle {
                    objectName: "footerEngineDot"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: bar.editor.engineRunning ? "#2ec27e" : "#e01b24"
                }
                Caption {
                    objectName: "footerEngineText"
                    text: bar.editor.engineRunning ? qsTr("Engine Running") : qsTr("Engine Stopped")
                }
            }
            Dot {}
            Caption { objectName: "footerShortcuts"; text: bar.editor.shortcutsCountText }
            Dot {}
            Caption { objectName: "footerCommands"; text: bar.editor.commandsCountText }
            Dot {}
            Caption { objectName: "footerLaunchers"; text: bar.editor.launchersCountText }
            Dot { visible: bar.editor.footerContextLabel !== "" }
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
        PlainButton {
            id: helpButton
            objectName: "helpButton"
            implicitWidth: 24
            implicitHeight: 24
            tip: qsTr("Open Manual")
            onClicked: bar.editor.openManual()
            Image {
                anchors.centerIn: parent
                width: 20
                height: 20
                sourceSize: Qt.size(20, 20)
                opacity: helpButton.pressed ? 0.7 : 1.0
                source: "image://symbol/questionmark.circle.fill?color=" + encodeURIComponent("#3584e4")
            }
        }
    }
}
