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
    // Centred on its row as an anchor centres it: a height of 2 rounds
    // half a pixel down.
    component Dot: Rectangle {
        y: Math.round((parent.height - height) / 2)
        width: 2
        height: 2
        radius: 1
        color: bar.palette.placeholderText
    }

    // The engine's dot before the row, centred on it as the row centres
    // its dots.
    Rectangle {
        objectName: "footerEngineDot"
        x: 12
        y: status.y + Math.round((status.height - height) / 2)
        width: 8
        height: 8
        radius: 4
        color: bar.editor.engineRunning ? "#2ec27e" : "#e01b24"
    }
    Row {
        id: status
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Caption {
            objectName: "footerEngineText"
            text: bar.editor.engineRunning ? qsTr("Engine Running") : qsTr("Engine Stopped")
        }
        Dot { visible: bar.editor.sessionLimit !== "" }
        Caption {
            objectName: "footerSessionLimit"
            visible: text !== ""
            text: bar.editor.sessionLimit
            color: "#c64600"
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
                                        bar.contentItem.width - 44 - trailing.width - status.x - x))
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
