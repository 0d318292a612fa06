import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A lesson card: header, numbered step groups, callouts and text, the
// "AI Canvas" button when the lesson has a poster and the host a canvas,
// and its suggestions. At most 580 points wide.
Pane {
    id: root

    required property var lesson
    required property var workspace
    required property int row
    readonly property color accent: ({"info": "#1c71d8", "success": "#26a269", "warning": "#e66100"})[lesson.style]

    Layout.maximumWidth: 580
    padding: 14
    background: Rectangle {
        radius: 12
        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.05)
        border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.25)
    }
    ColumnLayout {
        width: parent.width
        spacing: 14
        RowLayout {
            spacing: 8
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label { text: root.lesson.title.plain; textFormat: Text.PlainText; font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true }
                Label {
                    visible: !!root.lesson.subtitle
                    text: root.lesson.subtitle ? root.lesson.subtitle.plain : ""
                    textFormat: Text.PlainText
                    opacity: 0.7
                    wrapMode: Text.Wrap
                }
            }
            Button {
                visible: root.lesson.hasPoster && root.workspace.canOpenInCanvas
                text: qsTr("AI Canvas")
                icon.source: "image://symbol/paintbrush.pointed"
                Accessible.name: qsTr("Open in AI Canvas")
                onClicked: root.workspace.openLessonInCanvas(root.row)
            }
        }
        Repeater {
            model: root.lesson.blocks
            Loader {
                required property var modelData
                Layout.fillWidth: true
                sourceComponent: modelData.kind === "steps" ? stepGroup
                               : modelData.kind === "callout" ? callout : paragraph
                property var block: modelData
            }
        }
        CoachSuggestions {
            suggestions: root.lesson.suggestions
            accent: root.accent
            workspace: root.workspace
        }
    }
    Component {
        id: stepGroup
        RowLayout {
            spacing: 10
            Rectangle {
                Layout.alignment: Qt.AlignTop
                width: 24; height: 24; radius: 12
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.12)
                Text { anchors.centerIn: parent; text: block.badge; font.bold: true; color: root.accent }
            }
            ColumnLayout {
                spacing: 6
                Layout.fillWidth: true
                Label { text: block.title.plain; textFormat: Text.PlainText; font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true }
                Repeater {
                    model: block.lines
                    CoachLineRow {
                        required property var modelData
                        line: modelData
                        workspace: root.workspace
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }
    Component {
        id: callout
        Pane {
            readonly property color tone: ({"tip": "#1c71d8", "warning": "#e66100", "verification": "#26a269"})[block.tone]
            padding: 10
            background: Rectangle { radius: 8; color: Qt.rgba(tone.r, tone.g, tone.b, 0.08) }
            RowLayout {
                width: parent.width
                spacing: 8
                CoachSymbol {
                    Layout.alignment: Qt.AlignTop
                    name: ({"tip": "lightbulb", "warning": "lightbulb.fill", "verification": "checkmark.seal.fill"})[block.tone]
                    tint: tone
                }
                ColumnLayout {
                    spacing: 4
                    Layout.fillWidth: true
                    Label { text: block.title.plain.toUpperCase(); textFormat: Text.PlainText; font.bold: true; font.pixelSize: 11; opacity: 0.7 }
                    CoachRichText { styled: block.body; workspace: root.workspace; Layout.fillWidth: true }
                }
            }
        }
    }
    Component {
        id: paragraph
        CoachRichText { styled: block.body; workspace: root.workspace }
    }
}
