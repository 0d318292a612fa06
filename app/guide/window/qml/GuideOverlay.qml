import QtQuick

// The live guide overlay: a ring at the pointer, a frame around the element
// and a panel that names it, or the card that asks for accessibility. It
// takes no input (the window is transparent for input) and draws nothing
// else. `overlay` is a GuideOverlayModel. Without a compositor the window
// is shaped to what it draws, so its colours are opaque there. A screen
// reader finds the panel and the card as notifications whose texts are
// static text, so what the panel shows can be read too.
Window {
    id: window
    required property var overlay
    readonly property color orange: "#ff9500"
    readonly property bool glass: overlay.composited
    color: "transparent"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
           | Qt.WindowTransparentForInput | Qt.WindowDoesNotAcceptFocus
    title: qsTr("Live Guide Overlay")

    Item {
        anchors.fill: parent

        Rectangle {
            objectName: "highlight"
            visible: overlay.kind === 2 && overlay.hasHighlight
            x: overlay.highlight.x
            y: overlay.highlight.y
            width: overlay.highlight.width
            height: overlay.highlight.height
            radius: 16
            color: window.glass ? Qt.rgba(1, 0.58, 0, 0.08) : "transparent"
            border.width: 3
            border.color: window.glass ? Qt.rgba(1, 0.58, 0, 0.96) : window.orange
        }

        Item {
            objectName: "marker"
            visible: overlay.kind === 2
            x: overlay.pointer.x - 23
            y: overlay.pointer.y - 23
            width: 46
            height: 46
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: window.glass ? Qt.rgba(1, 0.58, 0, 0.18) : "#5c3a00"
            }
            Rectangle {
                anchors.centerIn: parent
                width: 30
                height: 30
                radius: 15
                color: "transparent"
                border.width: 2
                border.color: window.glass ? Qt.rgba(1, 0.58, 0, 0.92) : window.orange
            }
            Rectangle {
                anchors.centerIn: parent
                width: 8
                height: 8
                radius: 4
                color: window.glass ? Qt.rgba(1, 1, 1, 0.95) : "white"
            }
        }

        Rectangle {
            id: panel
            objectName: "panel"
            visible: overlay.kind === 2
            width: 320
            height: rows.implicitHeight + 28
            x: overlay.panelCentre.x - width / 2
            y: overlay.panelCentre.y - height / 2
            radius: 18
            color: window.glass ? Qt.rgba(0, 0, 0, 0.76) : "#1c1c1c"
            border.width: 1
            border.color: Qt.rgba(1, 0.58, 0, window.glass ? 0.22 : 0.5)
            Accessible.role: Accessible.Notification
            Accessible.name: overlay.title
            Accessible.ignored: !visible

            Column {
                id: rows
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 8

                Row {
                    width: parent.width
                    spacing: 8
                    Text {
                        id: titleText
                        width: parent.width - appBadge.width - 8
                        text: overlay.title
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "white"
                        font.pixelSize: 15
                        font.bold: true
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Rectangle {
                        id: appBadge
                        width: Math.min(appText.implicitWidth + 16, 150)
                        height: appText.implicitHeight + 8
                        radius: height / 2
                        color: Qt.rgba(1, 1, 1, 0.12)
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            id: appText
                            anchors.centerIn: parent
                            width: parent.width - 16
                            horizontalAlignment: Text.AlignHCenter
                            text: overlay.appName
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "white"
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                }
                Text {
                    width: parent.width
                    text: overlay.role
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#c8c8c8"
                    font.pixelSize: 13
                }
                Text {
                    width: parent.width
                    visible: overlay.path.length > 0
                    text: overlay.path
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: "#c8c8c8"
                    font.pixelSize: 11
                }
                Row {
                    width: parent.width
                    spacing: 8
                    Text {
                        // A note while the guide speaks, a star for the hotkey.
                        text: overlay.speaking ? "\u266A" : "\u2726"
                        Accessible.ignored: true
                        color: window.orange
                        font.pixelSize: 12
                    }
                    Text {
                        width: parent.width - 28
                        text: overlay.hint
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: "white"
                        font.pixelSize: 11
                        font.weight: Font.Medium
                    }
                }
                Text {
                    width: parent.width
                    visible: overlay.screenRecordingNote.length > 0
                    text: overlay.screenRecordingNote
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "#c8c8c8"
                    font.pixelSize: 10
                }
            }
        }

        Rectangle {
            objectName: "card"
            visible: overlay.kind === 1
            width: 300
            height: cardRows.implicitHeight + 24
            x: overlay.cardCentre.x - width / 2
            y: overlay.cardCentre.y - height / 2
            radius: 16
            color: window.glass ? Qt.rgba(0, 0, 0, 0.74) : "#1c1c1c"
            border.width: 1
            border.color: Qt.rgba(1, 0.58, 0, window.glass ? 0.28 : 0.5)
            Accessible.role: Accessible.Notification
            Accessible.name: overlay.cardTitle
            Accessible.ignored: !visible
            Column {
                id: cardRows
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                Text {
                    text: overlay.cardTitle
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    color: "#c8c8c8"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
                Text {
                    width: parent.width
                    text: overlay.cardText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    wrapMode: Text.Wrap
                    color: "white"
                    font.pixelSize: 13
                }
            }
        }
    }
}
