import QtQuick

// Marks its parent with the editor's help target `identifier`: tells the
// editor when the pointer enters and leaves it, and, while the pointer
// stays, when the parent takes another target (the tab changed). Draws
// nothing. Inside sheets and forms the editor is the window's own.
HoverHandler {
    id: handler

    property var editor: typeof pointerHelpEditor !== "undefined" ? pointerHelpEditor : null
    required property string identifier
    // The target last reported as entered, "" for none.
    property string reported: ""

    function report() {
        if (editor === null)
            return
        if (reported !== "")
            editor.pointerHelpHovered(reported, false)
        reported = hovered ? identifier : ""
        if (reported !== "")
            editor.pointerHelpHovered(reported, true)
    }

    onHoveredChanged: report()
    // A view that goes while the pointer is on it (a closed sheet's) leaves.
    Component.onDestruction: if (reported !== "" && editor !== null) editor.pointerHelpHovered(reported, false)
    onIdentifierChanged: if (hovered) report()
}
