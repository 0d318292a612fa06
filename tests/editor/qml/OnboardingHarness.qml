import QtQuick
import QtQuick.Controls
import "qrc:/Qivra/Editor"

// The first-run introduction as the editor window's sheet shows it.
ApplicationWindow {
    width: 590
    height: 520
    visible: true
    title: "Welcome"

    Pane {
        anchors.fill: parent
        padding: 20
        OnboardingView {
            objectName: "onboardingView"
            anchors.fill: parent
            focus: true
            model: onboarding
        }
    }
}
