import QtQuick
import QtQuick.Controls
import "qrc:/Qivra/Editor"

// A hold-to-talk area on its own, counting its presses and releases.
ApplicationWindow {
    visible: true
    width: 300
    height: 200
    property int presses: 0
    property int releases: 0

    HoldToTalkArea {
        x: 50
        y: 50
        width: 100
        height: 40
        onPress: parent.Window.window.presses += 1
        onRelease: parent.Window.window.releases += 1
    }
}
