import QtQuick

// Lies over a hold-to-talk button: its press and its release, nothing
// else. It keeps the mouse once pressed (a drag off the button neither ends
// nor restarts the hold; the release still ends it), and a release without
// a press here does nothing. The first click in an inactive window presses.
MouseArea {
    id: area

    signal press()
    signal release()
    // A press began here and has not ended.
    property bool holding: false

    preventStealing: true
    acceptedButtons: Qt.LeftButton
    onPressed: { holding = true; area.press() }
    onReleased: if (holding) { holding = false; area.release() }
    // The window lost the mouse: the hold ends as a release would end it.
    onCanceled: if (holding) { holding = false; area.release() }
}
