import QtQuick

// The 2 px bar between two panes side by side, drawn as a split view draws
// its handle (mid; midlight under the pointer; dark while dragged). The pane
// before it ends at its left edge and the pane after it starts at its right
// edge; a drag moves it between `minimum` and `maximum` (and short of the
// parent's right edge by `reserve`). Plain items with two handlers: a split
// view costs the window's first frame several times as much.
Rectangle {
    id: divider

    // Where it starts: the width of the pane before it.
    property real preferred: minimum
    property real minimum: 0
    property real maximum: Number.MAX_VALUE
    // What the pane after it keeps at least.
    property real reserve: 0

    x: preferred
    width: 2
    anchors.top: parent.top
    anchors.bottom: parent.bottom
    color: drag.active ? palette.dark : hover.hovered ? palette.midlight : palette.mid
    // A few pixels either side take the pointer too.
    containmentMask: Item {
        x: -3
        width: 8
        height: divider.height
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.SplitHCursor
    }
    DragHandler {
        id: drag
        target: divider
        yAxis.enabled: false
        xAxis.minimum: divider.minimum
        xAxis.maximum: Math.max(divider.minimum, Math.min(divider.maximum, divider.parent.width - divider.width - divider.reserve))
    }
}
