import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Varaz Ivezo hint for the area shown: a pill with the radar icon that
// unfolds, while the pointer is on it, into the notice with its actions.
// Compact (in the speech header strip) it keeps to 420 wide, clips the
// texts and leaves out the prompt. Hidden while the window has no notice.
Item {
    id: banner

    required property var guidance
    // Whether the card is unfolded: the banner's own model.
    required property var model
    readonly property var notice: guidance ? guidance.banner : ({})
    readonly property bool compact: model.compact
    readonly property bool expanded: model.expanded
    readonly property bool present: notice.title !== undefined

    visible: present
    // Full, it takes the width it is given and asks for no more than the pill.
    implicitWidth: compact ? Math.min(420, stack.implicitWidth) : 160
    implicitHeight: stack.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: notice.title || ""

    onVisibleChanged: if (visible) model.appeared(); else model.removed()
    Component.onCompleted: if (visible) model.appeared()
    Component.onDestruction: model.removed()

    function faded(color, alpha) { return Qt.rgba(color.r, color.g, color.b, alpha) }

    component Backdrop: Rectangle {
        radius: 16
        border.color: Qt.rgba(1.0, 0.58, 0.0, 0.22)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: banner.faded(banner.palette.window, 0.995) }
            GradientStop { position: 0.4; color: banner.faded(banner.palette.window, 0.985) }
            GradientStop { position: 0.8; color: Qt.tint(banner.palette.window, Qt.rgba(1.0, 0.58, 0.0, 0.045)) }
            GradientStop { position: 1.0; color: Qt.tint(banner.palette.window, banner.faded(banner.palette.highlight, 0.03)) }
        }
    }

    HoverHandler {
        onHoveredChanged: hovered ? banner.model.pointerEntered() : banner.model.pointerLeft()
    }

    // Made only while there is a notice: a hidden banner costs the window
    // nothing.
    Loader {
        id: stack
        width: banner.compact ? Math.min(420, banner.width) : banner.width
        active: banner.present
        sourceComponent: ColumnLayout {
            spacing: 10

            Item {
                objectName: "radarPill"
                implicitWidth: pill.implicitWidth + 20
                implicitHeight: pill.implicitHeight + 16
                Layout.preferredWidth: banner.expanded ? (banner.compact ? 150 : 160) : implicitWidth
                ToolTip.visible: pillHover.hovered && !banner.expanded
                ToolTip.text: qsTr("Varaz Ivezo: hover to expand contextual onboarding help for the current area.")
                HoverHandler { id: pillHover }
                Backdrop { anchors.fill: parent }
                RowLayout {
                    id: pill
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 8
                    Rectangle {
                        implicitWidth: 30
                        implicitHeight: 30
                        radius: 15
                        gradient: Gradient {
                            GradientStop { position: 0.0; color: Qt.rgba(1.0, 0.58, 0.0, 0.92) }
                            GradientStop { position: 1.0; color: banner.faded(banner.palette.highlight, 0.90) }
                        }
                        Image {
                            anchors.centerIn: parent
                            sourceSize: Qt.size(14, 14)
                            source: "image://symbol/sparkle.magnifyingglass?color=" + encodeURIComponent("#ffffff")
                        }
                    }
                    Label {
                        objectName: "radarLabel"
                        visible: banner.expanded
                        text: qsTr("Varaz Ivezo").toUpperCase()
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: banner.palette.placeholderText
                    }
                    Item { Layout.fillWidth: true }
                    ToolButton {
                        objectName: "radarDismiss"
                        visible: banner.expanded
                        flat: true
                        implicitWidth: 22
                        implicitHeight: 22
                        icon.source: "image://symbol/xmark.circle.fill?color=" + encodeURIComponent(banner.palette.placeholderText)
                        Accessible.name: qsTr("Dismiss hint")
                        onClicked: banner.guidance.dismiss()
                    }
                }
            }

            Item {
                objectName: "radarCard"
                visible: banner.expanded
                Layout.fillWidth: true
                Layout.maximumWidth: banner.compact ? 420 : -1
                implicitWidth: Math.min(420, card.implicitWidth + 2 * card.pad)
                implicitHeight: card.implicitHeight + 2 * card.pad
                Backdrop { anchors.fill: parent }
                ColumnLayout {
                    id: card
                    readonly property int pad: banner.compact ? 12 : 14
                    x: pad
                    y: pad
                    width: parent.width - 2 * pad
                    spacing: banner.compact ? 10 : 12
                    Label {
                        objectName: "radarTitle"
                        Layout.fillWidth: true
                        text: banner.notice.title || ""
                        font.pixelSize: banner.compact ? 12 : 14
                        font.weight: banner.compact ? Font.DemiBold : Font.Bold
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: banner.compact ? 2 : 100000
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "radarMessage"
                        Layout.fillWidth: true
                        text: banner.notice.message || ""
                        font.pixelSize: banner.compact ? 11 : 13
                        color: banner.compact ? banner.palette.placeholderText : banner.palette.windowText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: banner.compact ? 3 : 100000
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "radarPrompt"
                        visible: !banner.compact
                        Layout.fillWidth: true
                        text: banner.notice.prompt || ""
                        font.pixelSize: 13
                        color: banner.palette.placeholderText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                    }
                    RowLayout {
                        spacing: banner.compact ? 8 : 10
                        Button {
                            objectName: "radarShowPoster"
                            text: banner.compact ? qsTr("Poster") : qsTr("Show Poster")
                            highlighted: true
                            font.pixelSize: banner.compact ? 11 : 13
                            Accessible.name: qsTr("Show this hint as a poster on the canvas")
                            onClicked: banner.guidance.showPoster()
                        }
                        Button {
                            objectName: "radarAskCoach"
                            text: banner.compact ? qsTr("Coach") : qsTr("Ask Coach")
                            font.pixelSize: banner.compact ? 11 : 13
                            Accessible.name: qsTr("Ask the coach about this area")
                            onClicked: banner.guidance.askCoach()
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }
    }
}
