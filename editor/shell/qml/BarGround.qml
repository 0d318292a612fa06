import QtQuick
import QtQuick.Controls.Fusion

// A bar along the top of its area (or, with `footer`, the bottom) drawn as
// the style draws a tool bar: its gradient, its two edge lines and the same
// padding around what it holds. Plain items: a ToolBar control costs the
// window's first frame several times as much, and the bar has nothing a
// person works. What it holds goes in `content`, which is as high as the
// bar less its edge line.
Rectangle {
    id: bar

    property bool footer: false
    default property alias content: content.data
    readonly property alias contentItem: content

    implicitHeight: 26
    Accessible.role: Accessible.ToolBar
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.lighter(bar.palette.window, 1.04) }
        GradientStop { position: 1; color: bar.palette.window }
    }
    Rectangle {
        width: bar.width
        height: 1
        color: bar.footer ? Fusion.darkShade : Fusion.lightShade
    }
    Rectangle {
        y: bar.height - 1
        width: bar.width
        height: 1
        color: bar.footer ? Fusion.lightShade : Fusion.darkShade
    }
    Item {
        id: content
        x: 6
        y: bar.footer ? 1 : 0
        width: bar.width - 12
        height: bar.height - 1
    }
}
