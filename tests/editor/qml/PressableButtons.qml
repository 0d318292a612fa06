import QtQuick
import QtQuick.Controls

// One control of each kind a screen reader presses, each counting what a
// click brings; none handles `Accessible.onPressAction` itself. Each is
// named, as the editor's are (offscreen, only a named control is on the
// bus).
ApplicationWindow {
    id: window
    width: 300
    height: 300
    visible: true
    property int buttonClicks: 0
    property int toolClicks: 0
    property int boxClicks: 0
    property int boxToggles: 0
    property int radioToggles: 0
    property int disabledClicks: 0
    property int itemsTriggered: 0
    Column {
        Button {
            objectName: "button"
            text: "Button"
            Accessible.name: text
            onClicked: window.buttonClicks++
        }
        ToolButton {
            objectName: "toolButton"
            text: "Tool"
            Accessible.name: text
            onClicked: window.toolClicks++
        }
        CheckBox {
            objectName: "checkBox"
            text: "Box"
            Accessible.name: text
            onClicked: window.boxClicks++
            onToggled: window.boxToggles++
        }
        RadioButton {
            objectName: "radioButton"
            text: "Radio"
            Accessible.name: text
            onToggled: window.radioToggles++
        }
        Button {
            objectName: "disabledButton"
            text: "Disabled"
            Accessible.name: text
            enabled: false
            onClicked: window.disabledClicks++
        }
        ItemDelegate {
            objectName: "delegate"
            text: "Row"
            Accessible.name: text
            onClicked: window.itemsTriggered++
        }
    }
}
