import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A reply card: its style's symbol and accent, titled sections of verbatim
// one-line items, and follow-up suggestions sent with one click.
Pane {
    id: root

    required property var card
    required property var workspace
    readonly property color accent: ({"info": "#1c71d8", "success": "#26a269", "warning": "#e66100"})[card.style]

    padding: 12
    background: Rectangle {
        radius: 10
        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.06)
        border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.3)
    }
    ColumnLayout {
        width: parent.width
        spacing: 12
        RowLayout {
            spacing: 8
            CoachSymbol {
                name: ({"info": "sparkles.rectangle.stack", "success": "checkmark.circle.fill",
                        "warning": "exclamationmark.triangle.fill"})[root.card.style]
                tint: root.accent
                size: 18
            }
            ColumnLayout {
                spacing: 2
                Label { text: root.card.title.plain; textFormat: Text.PlainText; font.bold: true; wrapMode: Text.Wrap }
                Label {
                    visible: !!root.card.subtitle
                    text: root.card.subtitle ? root.card.subtitle.plain : ""
                    textFormat: Text.PlainText
                    opacity: 0.7
                    wrapMode: Text.Wrap
                }
            }
        }
        Repeater {
            model: root.card.sections
            ColumnLayout {
                required property var modelData
                spacing: 6
                Label {
                    text: modelData.title.plain.toUpperCase()
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 11
                    opacity: 0.7
                }
                Repeater {
                    model: modelData.items
                    RowLayout {
                        required property var modelData
                        spacing: 6
                        Rectangle { width: 6; height: 6; radius: 3; color: root.accent; Layout.alignment: Qt.AlignTop; Layout.topMargin: 6 }
                        Label { text: modelData.plain; textFormat: Text.PlainText; wrapMode: Text.Wrap; Layout.fillWidth: true }
                    }
                }
            }
        }
        CoachSuggestions {
            suggestions: root.card.suggestions
            accent: root.accent
            workspace: root.workspace
        }
    }
}
