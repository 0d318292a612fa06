import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Qivra/Editor"

// The resident help card in its looks, for the guide views test. Context:
// `cards`, one list of the card's states ({expanded, hasFocus, title,
// statusLine, iconSymbol, summary, details, guideStepLabel, guideActive,
// dark}) as the card's model gives them.
ApplicationWindow {
    width: 800
    height: 600
    visible: true

    Flow {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        Repeater {
            model: cards
            Rectangle {
                id: cell
                required property var modelData
                required property int index
                width: 370
                height: shown.implicitHeight + 20
                color: modelData.dark ? "#2d2d30" : "#e8e6e3"
                palette.window: modelData.dark ? "#2d2d30" : "#f6f5f4"
                palette.windowText: modelData.dark ? "#f0f0f0" : "#1c1c1e"
                palette.text: modelData.dark ? "#f0f0f0" : "#1c1c1e"
                palette.buttonText: modelData.dark ? "#f0f0f0" : "#1c1c1e"
                palette.button: modelData.dark ? "#3a3a3d" : "#ffffff"
                palette.placeholderText: modelData.dark ? "#a0a0a5" : "#6e6e73"
                ResidentExpertPanel {
                    id: shown
                    objectName: "galleryPanel" + cell.index
                    x: 10
                    y: 10
                    panel: QtObject {
                        readonly property bool expanded: cell.modelData.expanded
                        readonly property bool hasFocus: cell.modelData.hasFocus
                        readonly property string title: cell.modelData.title
                        readonly property string statusLine: cell.modelData.statusLine
                        readonly property string iconSymbol: cell.modelData.iconSymbol
                        readonly property string summary: cell.modelData.summary
                        readonly property var details: cell.modelData.details
                        readonly property string guideStepLabel: cell.modelData.guideStepLabel
                        readonly property bool guideActive: cell.modelData.guideActive
                        function appear() {}
                        function disappear() {}
                        function hover(over) {}
                    }
                }
            }
        }
    }
}
