import QtQuick

// Tells the second click of a double-click on a row of a list whose rows
// are made anew each time the list changes: the first click's selection
// remakes the row, so the row's own handler never sees a second click.
// The view keeps the last click instead.
QtObject {
    property int lastIndex: -1
    property real lastTime: 0

    // Whether this click on row `index` completes a double-click.
    function isDouble(index) {
        const now = Date.now()
        const second = index === lastIndex && now - lastTime <= Qt.styleHints.mouseDoubleClickInterval
        lastIndex = second ? -1 : index
        lastTime = now
        return second
    }
}
