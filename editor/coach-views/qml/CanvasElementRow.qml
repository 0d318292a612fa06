import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One element of the canvas, drawn by its kind.
Loader {
    id: row

    required property string kind
    required property string text
    required property string detail
    required property string tone
    required property real fraction
    required property string percent
    required property string time

    signal actionPressed(string identifier)

    readonly property var statusSymbols: ({"info": "info.circle.fill", "success": "checkmark.circle.fill",
                                           "warning": "exclamationmark.triangle.fill",
                                           "error": "xmark.circle.fill", "working": "gear.badge.checkmark"})
    readonly property var statusColors: ({"info": "#3584e4", "success": "#26a269", "warning": "#e66100",
                                          "error": "#c01c28", "working": "#9141ac"})
    readonly property color statusColor: statusColors[tone] || "#3584e4"

    sourceComponent: ({"heading": heading, "code": code, "status": statusLine, "image": image,
                       "action": action, "progress": progress, "divider": divider})[kind] || paragraph

    Component {
        id: paragraph
        TextEdit {
            text: row.text
            readOnly: true
            selectByMouse: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: row.palette.text
        }
    }
    Component {
        id: heading
        Label {
            topPadding: 4
            text: row.text
            font.pixelSize: 19
            font.bold: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
    Component {
        id: code
        Rectangle {
            implicitHeight: block.implicitHeight + 20
            radius: 8
            color: row.palette.base
            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.2)
            ColumnLayout {
                id: block
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 4
                Label {
                    visible: row.detail !== ""
                    text: row.detail
                    font.family: "monospace"
                    font.pixelSize: 11
                    color: row.palette.placeholderText
                    textFormat: Text.PlainText
                }
                Flickable {
                    Layout.fillWidth: true
                    implicitHeight: source.implicitHeight
                    contentWidth: source.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    clip: true
                    TextEdit {
                        id: source
                        text: row.text
                        readOnly: true
                        selectByMouse: true
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        color: row.palette.text
                    }
                }
            }
        }
    }
    Component {
        id: statusLine
        Rectangle {
            implicitHeight: line.implicitHeight + 16
            radius: 8
            color: Qt.rgba(row.statusColor.r, row.statusColor.g,
                           row.statusColor.b, 0.08)
            RowLayout {
                id: line
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 8
                Image {
                    sourceSize: Qt.size(15, 15)
                    source: "image://symbol/" + (row.statusSymbols[row.tone] || "info.circle.fill")
                            + "?color=" + encodeURIComponent(row.statusColor)
                }
                Label {
                    Layout.fillWidth: true
                    text: row.text
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
                Label {
                    text: row.time
                    font.pixelSize: 10
                    color: row.palette.placeholderText
                }
            }
        }
    }
    Component {
        id: image
        ColumnLayout {
            spacing: 4
            Image {
                Layout.maximumHeight: 300
                Layout.fillWidth: true
                fillMode: Image.PreserveAspectFit
                source: row.detail
                asynchronous: true
            }
            Label {
                visible: row.text !== ""
                text: row.text
                font.pixelSize: 11
                color: row.palette.placeholderText
                textFormat: Text.PlainText
            }
        }
    }
    Component {
        id: action
        RowLayout {
            Button {
                text: row.text
                icon.source: "image://symbol/play.circle.fill?color=" + encodeURIComponent("#9141ac")
                Accessible.name: row.text
                onClicked: row.actionPressed(row.detail)
            }
        }
    }
    Component {
        id: progress
        Rectangle {
            implicitHeight: bar.implicitHeight + 16
            radius: 8
            color: Qt.rgba(0.57, 0.25, 0.67, 0.05)
            ColumnLayout {
                id: bar
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 4
                RowLayout {
                    Label {
                        Layout.fillWidth: true
                        text: row.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                    }
                    Label {
                        text: row.percent
                        font.family: "monospace"
                        font.pixelSize: 11
                        color: row.palette.placeholderText
                    }
                }
                ProgressBar {
                    Layout.fillWidth: true
                    palette.highlight: "#9141ac"
                    from: 0
                    to: 1
                    value: row.fraction
                    Accessible.name: row.text
                }
            }
        }
    }
    Component {
        id: divider
        Item {
            implicitHeight: 9
            Rectangle { y: 4; width: parent.width; height: 1; color: row.palette.mid }
        }
    }
}
