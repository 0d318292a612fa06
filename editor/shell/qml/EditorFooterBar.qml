import QtQuick
import QtQuick.Controls

// The status strip along the bottom of the editor: the engine, the counts,
// the context shown, the version and the manual.
BarGround {
    id: bar

    required property var editor

    footer: true
    implicitHeight: 36

    // Plain texts and dots in two rows, one at each end: a Label or a
    // layout costs the window's first frame more. A text takes whole pixels,
    // as a layout gives it.
    component Caption: Text {
        width: Math.ceil(implicitWidth)
        font.pixelSize: 11
        color: bar.palette.placeholderText
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    component Dot: Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 2
        height: 2
        radius: 1
        color: bar.palette.placeholderText
    }

    Row {
        id: status
        x: 12
        anchors.verticalCenter: parent.verticalCenter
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
            // Elided before it comes within the spacing and 8 px of the
            // version.
            width: Math.max(0, Math.min(Math.ceil(implicitWidth),
                                        bar.contentItem.width - 56 - trailing.width - x))
            text: bar.editor.footerContextLabel
            elide: Text.ElideRight
            color: bar.editor.footerContextAccent ? bar.palette.highlight : bar.palette.placeholderText
        }
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Caption {
            objectName: "footerVersion"
            anchors.verticalCenter: parent.verticalCenter
            text: bar.editor.versionLabel
        }
        PlainButton {
            id: helpButton
            anchors.verticalCenter: parent.verticalCenter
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
