import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Qivra/Editor"

// The guide's badges, routes and spotlights, for the guide views test.
// Context: `badges`, four GuideBadge maps (1 of 4, 3 of 4, 4 of 4, 0 of 0).
ApplicationWindow {
    width: 800
    height: 600
    visible: true

    GridLayout {
        anchors.fill: parent
        anchors.margins: 16
        columns: 2
        columnSpacing: 16
        rowSpacing: 12

        Repeater {
            model: badges
            GuideStepBadge {
                required property var modelData
                required property int index
                objectName: "badge" + index
                Layout.preferredWidth: 368
                badge: modelData
            }
        }
        GuideRouteCard {
            objectName: "route1"
            Layout.preferredWidth: 368
            title: "Final Route"
            segments: ["Save & Activate"]
            prompt: "Save & Activate makes the shortcut live."
        }
        GuideRouteCard {
            objectName: "route3"
            Layout.preferredWidth: 368
            title: "Record The Keys"
            segments: ["Launchers", "Hotkey…", "Recorder"]
            prompt: "Press the keys you want to use."
        }
        GuideRouteCard {
            objectName: "route0"
            Layout.preferredWidth: 368
            title: "No Stops"
            segments: []
            prompt: "Nothing to follow yet."
        }
        RowLayout {
            spacing: 24
            Button {
                text: "Off"
                GuideSpotlight { objectName: "spotlightOff"; active: false }
            }
            Button {
                objectName: "laterButton"
                text: "Later"
                GuideSpotlight { objectName: "spotlightLater"; active: false; cornerRadius: 6 }
            }
            RoundButton {
                text: "+"
                GuideSpotlight { objectName: "spotlightRound"; active: true; circular: true; cornerRadius: 2 }
            }
        }
    }
}
