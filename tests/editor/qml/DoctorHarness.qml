import QtQuick
import QtQuick.Controls
import "qrc:/Qivra/Editor"

// The setup checks in a window of their own, as a preferences tab shows them.
ApplicationWindow {
    width: 600
    height: 650
    visible: true
    title: "Qivra Doctor"

    DiagnosticsView {
        anchors.fill: parent
        model: doctor
    }
}
