import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Qivra/Editor"

// The canvas in both presentations and the radar banner in both widths,
// one at a time as `gallerySubject` names it.
ApplicationWindow {
    id: gallery
    width: 800
    height: 600
    visible: true
    title: "AI Canvas"

    // Stands in for the window's guidance: the notice and its actions.
    QtObject {
        id: stubGuidance
        property var banner: ({"title": "Build your first menu",
                               "message": "Menus collect shortcuts under one hotkey, so related actions stay a keystroke away without a hotkey each.",
                               "prompt": "Try a menu for the applications you open every morning."})
        function showPoster() {}
        function askCoach() {}
        function dismiss() {}
    }

    Loader {
        anchors.fill: parent
        sourceComponent: ({"standalone": standalone, "embedded": embedded,
                           "banner": banner})[gallerySubject]
    }
    Component {
        id: standalone
        CanvasView { model: standaloneCanvas }
    }
    Component {
        id: embedded
        RowLayout {
            spacing: 0
            CanvasView {
                Layout.preferredWidth: 280
                Layout.fillHeight: true
                model: embeddedCanvas
            }
            Rectangle { Layout.fillWidth: true; Layout.fillHeight: true; color: gallery.palette.window }
        }
    }
    Component {
        id: banner
        ColumnLayout {
            spacing: 16
            CoachRadarBanner {
                objectName: "fullBanner"
                Layout.fillWidth: true
                Layout.margins: 12
                guidance: stubGuidance
                model: fullBannerModel
            }
            CoachRadarBanner {
                objectName: "compactBanner"
                Layout.margins: 12
                guidance: stubGuidance
                model: compactBannerModel
            }
            Item { Layout.fillHeight: true }
        }
    }
}
