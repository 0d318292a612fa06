import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Where the user stands in the guide, over GuideBadge's map (`badge`):
// "Step 2 of 3", the step's title, the steps left, and a bar filled by the
// step's fraction, never narrower than 18.
Pane {
    id: card

    property var badge: ({})
    readonly property color accent: palette.highlight

    padding: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: (badge.stepLabel || "") + ", " + (badge.title || "") + ", " + (badge.remaining || "")

    background: Rectangle {
        radius: 14
        border.width: 1
        border.color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.18)
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.15) }
            GradientStop { position: 1; color: Qt.rgba(1.0, 0.58, 0.0, 0.08) }
        }
    }

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Label {
                objectName: "guideBadgeStep"
                text: card.badge.stepLabel || ""
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: "#1c1c1e"
                leftPadding: 10
                rightPadding: 10
                topPadding: 5
                bottomPadding: 5
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.82)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "guideBadgeTitle"
                    Layout.fillWidth: true
                    text: card.badge.title || ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "guideBadgeRemaining"
                    text: card.badge.remaining || ""
                    font.pixelSize: 11
                    color: card.palette.placeholderText
                }
            }
        }
        Item {
            objectName: "guideBadgeBar"
            Layout.fillWidth: true
            implicitHeight: 8
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.34)
            }
            Rectangle {
                objectName: "guideBadgeFill"
                height: parent.height
                width: Math.max(18, parent.width * (card.badge.fraction || 0))
                radius: height / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: card.accent }
                    GradientStop { position: 1; color: Qt.rgba(1.0, 0.58, 0.0, 0.85) }
                }
            }
        }
    }
}
