import QtQuick
import QtQuick.Controls

// The window's editing sheet: an in-window modal sheet that, once per
// opening, grows from the point the user clicked (none when the user asked
// for no window animation). `presentation` is a SheetPresentation; the sheet
// closes itself through presentation.dismiss().
Popup {
    id: sheet

    required property var presentation
    property bool growing: false

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 16
    background: Rectangle {
        color: sheet.palette.window
        border.color: sheet.palette.mid
        radius: 8
    }

    onClosed: if (presentation.open) presentation.dismiss()

    // A host made while its sheet is already presented opens at once.
    Component.onCompleted: if (presentation.open) {
        growing = presentation.takeGrowth()
        open()
    }

    Connections {
        target: sheet.presentation
        function onChanged() {
            if (sheet.presentation.open && !sheet.opened && !sheet.visible) {
                sheet.growing = sheet.presentation.takeGrowth()
                sheet.open()
            } else if (!sheet.presentation.open && sheet.visible) {
                sheet.close()
            }
        }
    }

    readonly property real restX: parent ? Math.round((parent.width - width) / 2) : 0
    readonly property real restY: parent ? Math.round((parent.height - height) / 2) : 0
    x: restX
    y: restY
    transformOrigin: Popup.TopLeft

    enter: growing ? growth : null
    readonly property Transition growth: Transition {
        ParallelAnimation {
            NumberAnimation { property: "x"; from: sheet.presentation.origin.x; to: sheet.restX; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { property: "y"; from: sheet.presentation.origin.y; to: sheet.restY; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; from: 0.02; to: 1.0; duration: 200; easing.type: Easing.OutCubic }
        }
    }
    exit: null
}
