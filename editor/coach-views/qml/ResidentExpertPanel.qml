import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The resident pointer-help card over a ResidentPanelModel (`panel`): a
// header with the icon, the title and the status line, and while open the
// card that explains what the pointer rested on and hands it to the coach.
// Closed it is an invisible icon that takes no pointer. `compact` is the
// narrower form of the speech area's header strip.
Item {
    id: root
    objectName: "residentPanel"

    required property var panel
    property bool compact: false

    readonly property bool open: panel.expanded
    readonly property bool dark: palette.window.hslLightness < 0.5
    readonly property color surface: dark ? Qt.rgba(0.12, 0.12, 0.13, 1) : Qt.rgba(0.995, 0.99, 0.98, 1)
    readonly property color orange: "#ff9500"
    readonly property color accent: palette.highlight
    readonly property string tooltip: qsTr("Duvodudi Rudure: point at a control to see its explanation here.")

    width: open ? (compact ? 300 : 340) : 50
    implicitWidth: width
    implicitHeight: column.implicitHeight
    opacity: open ? 1 : 0
    enabled: open
    Behavior on width { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }

    Component.onCompleted: panel.appear()
    Component.onDestruction: panel.disappear()

    HoverHandler {
        onHoveredChanged: root.panel.hover(hovered)
    }

    component IconBadge: Rectangle {
        implicitWidth: 30
        implicitHeight: 30
        radius: 15
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1.0, 0.58, 0.0, 0.96) }
            GradientStop { position: 1; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.92) }
        }
        Image {
            anchors.centerIn: parent
            sourceSize: Qt.size(12, 12)
            source: "image://symbol/" + root.panel.iconSymbol + "?color=" + encodeURIComponent("#ffffff")
        }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 10

        Rectangle {
            objectName: "residentPanelHeader"
            Layout.preferredWidth: root.open ? root.width : 50
            implicitHeight: root.open ? headerRow.implicitHeight + 20 : 50
            radius: 16
            color: root.surface
            border.width: 1
            border.color: Qt.rgba(1.0, 0.58, 0.0, 0.18)
            clip: true
            ToolTip.visible: headerHover.hovered
            ToolTip.delay: 800
            ToolTip.text: root.tooltip
            HoverHandler { id: headerHover }

            IconBadge {
                visible: !root.open
                anchors.centerIn: parent
            }
            RowLayout {
                id: headerRow
                visible: root.open
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                anchors.topMargin: 10
                anchors.bottomMargin: 10
                spacing: 10
                IconBadge {}
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "residentPanelTitle"
                        Layout.fillWidth: true
                        text: root.panel.title
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        Accessible.name: text
                    }
                    Label {
                        objectName: "residentPanelStatus"
                        Layout.fillWidth: true
                        text: root.panel.statusLine
                        font.pixelSize: 11
                        color: root.palette.placeholderText
                        elide: Text.ElideRight
                        Accessible.name: text
                    }
                }
                Label {
                    objectName: "residentPanelGuideActive"
                    visible: root.panel.guideActive
                    text: qsTr("Guide Active")
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 4
                    bottomPadding: 4
                    background: Rectangle {
                        radius: height / 2
                        color: root.palette.window
                    }
                    Accessible.name: text
                }
                ToolButton {
                    objectName: "residentPanelClose"
                    flat: true
                    padding: 2
                    icon.source: "image://symbol/xmark.circle.fill?color=" + encodeURIComponent(root.palette.placeholderText)
                    icon.width: 16
                    icon.height: 16
                    Accessible.name: qsTr("Close help")
                    onClicked: root.panel.snoozeDisplayedTarget()
                }
            }
        }

        Rectangle {
            objectName: "residentPanelCard"
            visible: root.open
            Layout.fillWidth: true
            implicitHeight: card.implicitHeight + 24
            radius: 20
            color: root.surface
            border.width: 1
            border.color: Qt.rgba(1.0, 0.58, 0.0, 0.26)

            ColumnLayout {
                id: card
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                spacing: 12

                Label {
                    visible: !root.panel.hasFocus
                    Layout.fillWidth: true
                    text: qsTr("Point at a control, then hover this icon to get just-in-time help.")
                    wrapMode: Text.Wrap
                    color: root.palette.placeholderText
                }
                Label {
                    objectName: "residentPanelSummary"
                    visible: root.panel.hasFocus
                    Layout.fillWidth: true
                    text: root.panel.summary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                }
                RowLayout {
                    visible: root.panel.hasFocus && root.panel.guideStepLabel !== ""
                    spacing: 8
                    Image {
                        sourceSize: Qt.size(14, 14)
                        source: "image://symbol/figure.walk.motion?color=" + encodeURIComponent(root.orange)
                    }
                    Label {
                        objectName: "residentPanelGuideStep"
                        text: root.panel.guideStepLabel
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
                            border.width: root.dark ? 0 : 1
                            border.color: Qt.rgba(1.0, 0.58, 0.0, 0.3)
                        }
                        Accessible.name: text
                    }
                }
                // A positioner, not a layout: its rows come and go with the target.
                Column {
                    id: detailRows
                    visible: root.panel.hasFocus
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: root.panel.details
                        Item {
                            required property string modelData
                            width: detailRows.width
                            height: detailText.implicitHeight
                            Rectangle {
                                y: 6
                                width: 6
                                height: 6
                                radius: 3
                                color: Qt.rgba(1.0, 0.58, 0.0, 0.8)
                            }
                            Label {
                                id: detailText
                                x: 14
                                width: parent.width - 14
                                text: parent.modelData
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                                font.pixelSize: 11
                                color: root.palette.placeholderText
                            }
                        }
                    }
                }
                RowLayout {
                    visible: root.panel.hasFocus
                    spacing: 10
                    Button {
                        objectName: "residentPanelHelpMe"
                        text: qsTr("Help Me With This")
                        highlighted: true
                        Accessible.name: text
                        onClicked: root.panel.helpMeWithThis()
                    }
                    Button {
                        objectName: "residentPanelExplain"
                        text: qsTr("Explain This")
                        Accessible.name: text
                        onClicked: root.panel.explainThis()
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("Point at a control and say help me with this. The coach keeps a short memory so voice timing can feel natural.")
                    wrapMode: Text.Wrap
                    font.pixelSize: 10
                    color: root.palette.placeholderText
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: root.palette.mid
                }
                RowLayout {
                    Layout.fillWidth: true
                    ToolButton {
                        objectName: "residentPanelSettings"
                        text: qsTr("Help Settings…")
                        font.pixelSize: 11
                        palette.buttonText: root.accent
                        Accessible.name: text
                        onClicked: root.panel.openHelpSettings()
                    }
                    Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
                    ToolButton {
                        objectName: "residentPanelTurnOff"
                        text: qsTr("Turn off these popups")
                        font.pixelSize: 11
                        palette.buttonText: root.accent
                        Accessible.name: text
                        onClicked: root.panel.turnOffPopups()
                    }
                }
            }
        }
    }
}
