import QtQuick
import QtQuick.Controls
import QtQuick.Window

// The window in which a click sets the palette's location: frameless, on
// top, over the whole of `hostScreen` (the editor window's screen), in
// translucent black with a crosshair. Where the window system does not
// compose, the model's grab of the screen shows beneath the black. Escape
// closes it unchanged; the model closes it after a click or 30 s without
// one.
Window {
    id: picker

    required property var detail
    property var hostScreen: Qt.application.screens[0]

    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.Tool
    color: Qt.rgba(0, 0, 0, 0.15)
    title: qsTr("Click anywhere on screen to set location")
    screen: hostScreen
    x: hostScreen.virtualX
    y: hostScreen.virtualY
    width: hostScreen.width
    height: hostScreen.height
    visible: detail.pickerShown
    onVisibleChanged: if (visible) requestActivate()

    Image {
        anchors.fill: parent
        visible: source != ""
        source: picker.detail.pickerBackdrop
        cache: false
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.15)
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.CrossCursor
        Accessible.role: Accessible.Button
        Accessible.name: picker.title
        // On the desktop, y growing downward, as the model expects.
        onClicked: mouse => picker.detail.pickLocation(picker.x + mouse.x, picker.y + mouse.y)
    }
    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: picker.detail.closeLocationPicker()
    }
}
