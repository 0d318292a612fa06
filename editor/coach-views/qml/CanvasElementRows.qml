import QtQuick
import Qt.labs.qmlmodels

// The canvas's rows, one delegate per kind of element chosen by its `kind`
// role: no loader or per-row table stands between a row and what it
// draws. Rows are plain items (no controls, no layouts) so that a long
// canvas stays cheap to show, and read their roles from `model` rather than
// declaring them required (a required property is set by name as each row
// is made, which costs more than the binding); the text of a paragraph or a
// code block turns selectable once the pointer is on it.
DelegateChooser {
    id: chooser

    // Set by the list: the rows' width and left edge, and the colours.
    property real rowWidth
    property real rowX
    property var palette

    signal actionPressed(string identifier)

    readonly property color purple: "#9141ac"

    role: "kind"

    // Text that becomes a selectable TextEdit while the pointer is on it.
    component SelectableText: Item {
        id: selectable
        property string text
        property font font
        property bool wraps: true
        // A wrapped text takes its row's width: asking for its width
        // unwrapped would lay it out a second time.
        implicitWidth: wraps ? 0 : shown.implicitWidth
        implicitHeight: shown.implicitHeight
        Text {
            id: shown
            width: selectable.wraps ? selectable.width : implicitWidth
            visible: !editable.active
            text: selectable.text
            font: selectable.font
            color: chooser.palette.text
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
                color: chooser.palette.text
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: selectable.wraps ? TextEdit.Wrap : TextEdit.NoWrap
            }
        }
        HoverHandler { id: hover }
    }

    DelegateChoice {
        roleValue: "heading"
        Item {
            property string text: model.text
            x: chooser.rowX
            width: chooser.rowWidth
            implicitHeight: title.implicitHeight + 4
            Text {
                id: title
                y: 4
                width: parent.width
                text: parent.text
                font.pixelSize: 19
                font.bold: true
                color: chooser.palette.text
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
    }
    DelegateChoice {
        roleValue: "code"
        Rectangle {
            id: codeRow
            property string text: model.text
            property string detail: model.detail
            x: chooser.rowX
            width: chooser.rowWidth
            implicitHeight: block.height + 20
            radius: 8
            // The view's own background shows through: filling it again
            // would paint the same pixels twice.
            color: "transparent"
            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.2)
            Column {
                id: block
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 4
                Text {
                    visible: codeRow.detail !== ""
                    text: codeRow.detail
                    font.family: "monospace"
                    font.pixelSize: 11
                    color: chooser.palette.placeholderText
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
                        text: codeRow.text
                        font.family: "monospace"
                        wraps: false
                    }
                }
            }
        }
    }
    DelegateChoice {
        roleValue: "status"
        Rectangle {
            id: statusRow
            property string text: model.text
            property string tone: model.tone
            property string time: model.time
            readonly property color tint: ({"info": "#3584e4", "success": "#26a269", "warning": "#e66100",
                                            "error": "#c01c28", "working": "#9141ac"})[tone] || "#3584e4"
            readonly property string symbol: ({"info": "info.circle.fill", "success": "checkmark.circle.fill",
                                               "warning": "exclamationmark.triangle.fill",
                                               "error": "xmark.circle.fill", "working": "gear.badge.checkmark"})[tone]
                                             || "info.circle.fill"
            x: chooser.rowX
            width: chooser.rowWidth
            implicitHeight: Math.max(line.implicitHeight, 16) + 16
            radius: 8
            // Tints are mixed with the background once instead of blended
            // over it at every pixel.
            color: Qt.tint(chooser.palette.base, Qt.rgba(tint.r, tint.g, tint.b, 0.08))
            Image {
                id: symbol
                x: 8
                // Sized before it loads, so the line beside it is laid out once.
                width: 15
                height: 15
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(15, 15)
                source: "image://symbol/" + statusRow.symbol + "?color=" + encodeURIComponent(statusRow.tint)
            }
            Text {
                id: line
                anchors.left: symbol.right
                anchors.leftMargin: 8
                anchors.right: stamp.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: statusRow.text
                color: chooser.palette.text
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
                text: statusRow.time
                font.pixelSize: 10
                color: chooser.palette.placeholderText
            }
        }
    }
    DelegateChoice {
        roleValue: "image"
        Column {
            id: imageRow
            property string text: model.text
            property string detail: model.detail
            x: chooser.rowX
            width: chooser.rowWidth
            spacing: 4
            Image {
                width: parent.width
                height: Math.min(300, implicitHeight)
                visible: imageRow.detail !== ""
                fillMode: Image.PreserveAspectFit
                source: imageRow.detail
                asynchronous: true
            }
            Text {
                visible: imageRow.text !== ""
                text: imageRow.text
                font.pixelSize: 11
                color: chooser.palette.placeholderText
                textFormat: Text.PlainText
            }
        }
    }
    DelegateChoice {
        roleValue: "action"
        Item {
            id: actionRow
            property string text: model.text
            property string detail: model.detail
            x: chooser.rowX
            width: chooser.rowWidth
            implicitHeight: 30
            Rectangle {
                id: button
                objectName: "canvasAction:" + actionRow.detail
                width: label.implicitWidth + 42
                height: 28
                radius: 6
                color: press.pressed ? Qt.rgba(0.57, 0.25, 0.67, 0.22)
                                     : hover.hovered ? Qt.rgba(0.57, 0.25, 0.67, 0.14)
                                                     : Qt.rgba(0.57, 0.25, 0.67, 0.08)
                border.color: Qt.rgba(0.57, 0.25, 0.67, 0.45)
                Accessible.role: Accessible.Button
                Accessible.name: actionRow.text
                Accessible.onPressAction: chooser.actionPressed(actionRow.detail)
                Image {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(16, 16)
                    source: "image://symbol/play.circle.fill?color=" + encodeURIComponent(chooser.purple)
                }
                Text {
                    id: label
                    x: 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: actionRow.text
                    color: chooser.purple
                    textFormat: Text.PlainText
                }
                HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                TapHandler { id: press; onTapped: chooser.actionPressed(actionRow.detail) }
            }
        }
    }
    DelegateChoice {
        roleValue: "progress"
        Rectangle {
            id: progressRow
            property string text: model.text
            property real fraction: model.fraction
            property string percent: model.percent
            x: chooser.rowX
            width: chooser.rowWidth
            implicitHeight: 50
            radius: 8
            color: Qt.tint(chooser.palette.base, Qt.rgba(0.57, 0.25, 0.67, 0.05))
            Text {
                x: 8
                y: 8
                width: parent.width - 24 - amount.implicitWidth
                text: progressRow.text
                color: chooser.palette.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
            }
            Text {
                id: amount
                anchors.right: parent.right
                anchors.rightMargin: 8
                y: 10
                text: progressRow.percent
                font.family: "monospace"
                font.pixelSize: 11
                color: chooser.palette.placeholderText
            }
            Rectangle {
                x: 8
                y: 32
                width: parent.width - 16
                height: 8
                radius: 4
                color: Qt.tint(progressRow.color, Qt.rgba(0.57, 0.25, 0.67, 0.15))
                Accessible.role: Accessible.ProgressBar
                Accessible.name: progressRow.text
                Accessible.description: progressRow.percent
                Rectangle {
                    width: parent.width * progressRow.fraction
                    height: parent.height
                    radius: 4
                    color: chooser.purple
                }
            }
        }
    }
    DelegateChoice {
        roleValue: "divider"
        Item {
            x: chooser.rowX
            width: chooser.rowWidth
            implicitHeight: 9
            Rectangle { y: 4; width: parent.width; height: 1; color: chooser.palette.mid }
        }
    }
    // A paragraph, and any kind this list does not know.
    DelegateChoice {
        SelectableText {
            text: model.text
            x: chooser.rowX
            width: chooser.rowWidth
        }
    }
}
