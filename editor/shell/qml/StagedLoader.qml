import QtQuick

// A part of a window kept off the window's first frame: nothing of it is
// made until `wanted` first holds; then it is made between frames
// (asynchronously) and kept, shown or not, from then on. A view that a person
// reaches later (a pane, a sheet, a menu) goes in one of these with
// `wanted` saying when it is first needed; its content may not assume it
// exists at the window's start.
Loader {
    id: loader

    property bool wanted: false
    // Made once wanted: later changes of `wanted` do not drop it again.
    property bool kept: false

    asynchronous: true
    active: wanted || kept
    onWantedChanged: if (wanted) kept = true
    onLoaded: kept = true
}
