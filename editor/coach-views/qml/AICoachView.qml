import QtQuick
import QtQuick.Controls

// The AI Coach area: the canvas, embedded, beside the coach's workspace.
// While it is on screen the coach takes the prompts the editor posts.
SplitView {
    id: coachView

    // The area's model; none: the workspace alone, no prompts taken.
    required property var model
    // The coach library's workspace, made by the window.
    default property alias workspace: workspaceSlot.data

    orientation: Qt.Horizontal

    function shown() {
        if (!model) return
        if (visible) model.appeared(); else model.disappeared()
    }
    onVisibleChanged: shown()
    Component.onCompleted: shown()
    Component.onDestruction: if (model) model.disappeared()

    Loader {
        objectName: "coachEmbeddedCanvas"
        active: coachView.model !== null && coachView.visible
        visible: active
        SplitView.minimumWidth: 200
        SplitView.preferredWidth: 280
        SplitView.maximumWidth: 360
        sourceComponent: CanvasView { model: coachView.model.canvas }
    }
    Item {
        id: workspaceSlot
        SplitView.minimumWidth: 360
        SplitView.fillWidth: true
    }
}
