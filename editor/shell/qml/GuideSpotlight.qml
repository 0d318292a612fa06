import QtQuick

// The guide's highlight around its parent while `active`: a soft orange
// glow behind it, a ring over it and a halo, pulsing every 1.1 s. While not
// active it draws nothing. `circular` rounds the ends fully whatever
// `cornerRadius` says: a circle around a round control, a capsule around
// a wider one.
Item {
    id: spotlight

    property bool active: false
    property real cornerRadius: 8
    property bool circular: false

    // 0 at rest, swinging to 1 and back while lit.
    property real phase: 0

    anchors.fill: parent
    visible: active
    z: 10

    onActiveChanged: if (!active) phase = 0

    // Made only while active: an idle spotlight costs its window nothing.
    Loader {
        anchors.fill: parent
        active: spotlight.active
        // What only a lit spotlight reads.
        sourceComponent: Item {
            id: lit
            readonly property color accent: spotlight.palette.highlight
            readonly property real shapeRadius: spotlight.circular ? Math.min(spotlight.width, spotlight.height) / 2
                                                                   : spotlight.cornerRadius
            // The halo: concentric rings fading outward, wider while pulsing.
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    readonly property real spread: (index + 1) * (10 + 6 * spotlight.phase) / 3
                    anchors.centerIn: parent
                    width: spotlight.width + 2 * spread
                    height: spotlight.height + 2 * spread
                    radius: lit.shapeRadius + spread
                    color: "transparent"
                    border.width: spread / (index + 1)
                    border.color: Qt.rgba(1.0, 0.58, 0.0, (0.22 + 0.14 * spotlight.phase) / (index + 2))
                }
            }
            // The glow, under the control's own drawing.
            Rectangle {
                objectName: "spotlightGlow"
                anchors.fill: parent
                z: -1
                radius: lit.shapeRadius
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(1.0, 0.58, 0.0, spotlight.circular ? 0.22 : 0.18) }
                    GradientStop {
                        position: 1
                        color: Qt.rgba(lit.accent.r, lit.accent.g, lit.accent.b, 0.10)
                    }
                }
            }
            Rectangle {
                objectName: "spotlightRing"
                anchors.fill: parent
                radius: lit.shapeRadius
                color: "transparent"
                border.width: 2 + 0.5 * spotlight.phase
                border.color: Qt.rgba(1.0, 0.58, 0.0, 0.95)
                scale: 1 + 0.01 * spotlight.phase
            }

            SequentialAnimation {
                objectName: "spotlightPulse"
                running: spotlight.active && spotlight.visible
                loops: Animation.Infinite
                NumberAnimation { target: spotlight; property: "phase"; from: 0; to: 1; duration: 1100; easing.type: Easing.InOutQuad }
                NumberAnimation { target: spotlight; property: "phase"; from: 1; to: 0; duration: 1100; easing.type: Easing.InOutQuad }
                onRunningChanged: if (!running) spotlight.phase = 0
            }
        }
    }
}
