import QtQuick

// One element of the canvas, drawn by its kind. Rows are plain items (no
// controls, no layouts) so that a long canvas stays cheap to show; the
// text of a paragraph or a code block turns selectable once the pointer
// is on it.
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
    readonly property color purple: "#9141ac"

    sourceComponent: ({"heading": heading, "code": code, "status": statusLine, "image": image,
                       "action": action, "progress": progress, "divider": divider})[kind] || paragraph

    // Text that becomes a selectable TextEdit while the pointer is on it.
    component SelectableText: Item {
        id: selectable
        property string text
        property font font
        property bool wraps: true
        implicitWidth: shown.implicitWidth
        implicitHeight: shown.implicitHeight
        Text {
            id: shown
            width: selectable.wraps ? selectable.width : implicitWidth
            visible: !editable.active
            text: selectable.text
            font: selectable.font
            color: row.palette.text
            textFormat: Text.PlainText
            wrapMode: selectable.wraps ? Text.Wrap : Text.NoWrap
        }
        Loader {
            id: editable
            active: hover.hovered
            width: shown.width
            sourceComponent: TextEdit {
                text: selectable.text
                font: selectable.font
                color: row.palette.text
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: selectable.wraps ? TextEdit.Wrap : TextEdit.NoWrap
            }
        }
        HoverHandler { id: hover }
    }

    Component {
        id: paragraph
        SelectableText { text: row.text }
    }
    Component {
        id: heading
        Item {
            implicitHeight: title.implicitHeight + 4
            Text {
                id: title
                y: 4
                width: parent.width
                text: row.text
                font.pixelSize: 19
                font.bold: true
                color: row.palette.text
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
    }
    Component {
        id: code
        Rectangle {
            implicitHeight: block.height + 20
            radius: 8
            color: row.palette.base
            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.2)
            Column {
                id: block
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 4
                Text {
                    visible: row.detail !== ""
                    text: row.detail
                    font.family: "monospace"
                    font.pixelSize: 11
                    color: row.palette.placeholderText
                    textFormat: Text.PlainText
                }
                Flickable {
                    width: parent.width
                    height: source.implicitHeight
                    contentWidth: source.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    interactive: contentWidth > width
                    clip: true
                    SelectableText {
                        id: source
                        text: row.text
                        font.family: "monospace"
                        wraps: false
                    }
                }
            }
        }
    }
    Component {
        id: statusLine
        Rectangle {
            implicitHeight: Math.max(line.implicitHeight, 16) + 16
            radius: 8
            color: Qt.rgba(row.statusColor.r, row.statusColor.g, row.statusColor.b, 0.08)
            Image {
                id: symbol
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(15, 15)
                source: "image://symbol/" + (row.statusSymbols[row.tone] || "info.circle.fill")
                        + "?color=" + encodeURIComponent(row.statusColor)
            }
            Text {
                id: line
                anchors.left: symbol.right
                anchors.leftMargin: 8
                anchors.right: stamp.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.text
                color: row.palette.text
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                id: stamp
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.time
                font.pixelSize: 10
                color: row.palette.placeholderText
            }
        }
    }
    Component {
        id: image
        Column {
            spacing: 4
            Image {
                width: parent.width
                height: Math.min(300, implicitHeight)
                visible: row.detail !== ""
                fillMode: Image.PreserveAspectFit
                source: row.detail
                asynchronous: true
            }
            Text {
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
        Item {
            implicitHeight: 30
            Rectangle {
                id: button
                objectName: "canvasAction:" + row.detail
                width: label.implicitWidth + 42
                height: 28
                radius: 6
                color: press.pressed ? Qt.rgba(0.57, 0.25, 0.67, 0.22)
                                     : hover.hovered ? Qt.rgba(0.57, 0.25, 0.67, 0.14)
                                                     : Qt.rgba(0.57, 0.25, 0.67, 0.08)
                border.color: Qt.rgba(0.57, 0.25, 0.67, 0.45)
                Accessible.role: Accessible.Button
                Accessible.name: row.text
                Accessible.onPressAction: row.actionPressed(row.detail)
                Image {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(16, 16)
                    source: "image://symbol/play.circle.fill?color=" + encodeURIComponent(row.purple)
                }
                Text {
                    id: label
                    x: 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.text
                    color: row.purple
                    textFormat: Text.PlainText
                }
                HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                TapHandler { id: press; onTapped: row.actionPressed(row.detail) }
            }
        }
    }
    Component {
        id: progress
        Rectangle {
            implicitHeight: 50
            radius: 8
            color: Qt.rgba(0.57, 0.25, 0.67, 0.05)
            Text {
                x: 8
                y: 8
                width: parent.width - 24 - amount.implicitWidth
                text: row.text
                color: row.palette.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
            }
            Text {
                id: amount
                anchors.right: parent.right
                anchors.rightMargin: 8
                y: 10
                text: row.percent
                font.family: "monospace"
                font.pixelSize: 11
                color: row.palette.placeholderText
            }
            Rectangle {
                x: 8
                y: 32
                width: parent.width - 16
                height: 8
                radius: 4
                color: Qt.rgba(0.57, 0.25, 0.67, 0.15)
                Accessible.role: Accessible.ProgressBar
                Accessible.name: row.text
                Accessible.description: row.percent
                Rectangle {
                    width: parent.width * row.fraction
                    height: parent.height
                    radius: 4
                    color: row.purple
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
