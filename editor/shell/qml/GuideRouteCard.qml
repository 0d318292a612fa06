import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A route through the window: the title, its stops as chips joined by
// chevrons (the last, where the user is headed, in orange), and the
// prompt. A row wider than the card scrolls sideways.
Pane {
    id: card

    property string title: ""
    property var segments: []
    property string prompt: ""

    readonly property color orange: "#ff9500"
    readonly property color accent: palette.highlight

    padding: 12
    background: Rectangle {
        radius: 12
        color: Qt.rgba(card.palette.base.r, card.palette.base.g, card.palette.base.b, 0.72)
        border.width: 1
        border.color: Qt.rgba(1.0, 0.58, 0.0, 0.16)
    }

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            spacing: 8
            Image {
                sourceSize: Qt.size(14, 14)
                source: "image://symbol/cursorarrow.motionlines?color=" + encodeURIComponent(card.orange)
            }
            Label {
                objectName: "guideRouteTitle"
                text: card.title
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: card.palette.placeholderText
            }
        }
        Flickable {
            objectName: "guideRouteRow"
            Layout.fillWidth: true
            implicitHeight: chips.implicitHeight + 2
            contentWidth: chips.implicitWidth
            contentHeight: chips.implicitHeight
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: chips
                y: 1
                spacing: 8
                Repeater {
                    model: card.segments
                    Row {
                        id: stop
                        required property string modelData
                        required property int index
                        readonly property bool last: index === card.segments.length - 1
                        spacing: 8
                        Image {
                            objectName: "guideRouteChevron"
                            visible: stop.index > 0
                            anchors.verticalCenter: parent.verticalCenter
                            sourceSize: Qt.size(10, 10)
                            source: "image://symbol/chevron.right?color=" + encodeURIComponent(card.palette.placeholderText)
                        }
                        Label {
                            objectName: stop.last ? "guideRouteChipLast" : "guideRouteChip"
                            text: stop.modelData
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            leftPadding: 10
                            rightPadding: 10
                            topPadding: 6
                            bottomPadding: 6
                            Accessible.name: text
                            background: Rectangle {
                                radius: height / 2
                                color: stop.last ? Qt.rgba(1.0, 0.58, 0.0, 0.18)
                                                 : Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.10)
                                border.width: 1
                                border.color: stop.last ? Qt.rgba(1.0, 0.58, 0.0, 0.55)
                                                        : Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.25)
                            }
                        }
                    }
                }
            }
        }
        Label {
            objectName: "guideRoutePrompt"
            Layout.fillWidth: true
            text: card.prompt
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: card.palette.placeholderText
        }
    }
}
