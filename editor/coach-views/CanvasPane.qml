import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The AI canvas: its elements in order, action elements as buttons.
ScrollView {
    id: pane

    required property var canvas

    contentWidth: availableWidth
    ColumnLayout {
        width: pane.availableWidth
        spacing: 10

        Item { Layout.preferredHeight: 14 }
        EmptyState {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 60
            visible: pane.canvas.elements.length === 0
            symbol: "paintbrush.pointed"
            title: qsTr("AI Canvas")
            message: qsTr("The coach's posters and step lists appear here.")
        }
        Repeater {
            model: pane.canvas.elements
            delegate: Loader {
                required property var modelData
                Layout.fillWidth: modelData.type !== "action"
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                sourceComponent: ({"heading": headingElement, "divider": dividerElement,
                                   "status": statusElement, "action": actionElement,
                                   "code": codeElement})[modelData.type] || textElement
                property var element: modelData
            }
        }
        Item { Layout.preferredHeight: 16 }
    }

    Component {
        id: headingElement
        Label {
            text: parent ? parent.element.text : ""
            font.pixelSize: 22
            font.bold: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
    Component {
        id: textElement
        Label {
            text: parent ? parent.element.text : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
    Component {
        id: codeElement
        Label {
            text: parent ? parent.element.text : ""
            font.family: "monospace"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
    Component {
        id: dividerElement
        Rectangle { implicitHeight: 1; color: pane.palette.mid }
    }
    Component {
        id: statusElement
        RowLayout {
            id: line
            readonly property var element: parent ? parent.element : ({})
            spacing: 8
            Image {
                sourceSize: Qt.size(14, 14)
                source: "image://symbol/" + (({"success": "checkmark.circle.fill",
                                               "warning": "exclamationmark.triangle.fill",
                                               "error": "xmark.circle.fill"})[line.element.status]
                                             || "info.circle.fill")
                        + "?color=" + encodeURIComponent(({"success": "#26a269", "warning": "#e66100",
                                                           "error": "#c01c28"})[line.element.status]
                                                         || "#3584e4")
            }
            Label {
                Layout.fillWidth: true
                text: line.element.text || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
        }
    }
    Component {
        id: actionElement
        Button {
            text: parent ? parent.element.text : ""
            Accessible.name: text
            onClicked: pane.canvas.performAction(parent.element.identifier)
        }
    }
}
