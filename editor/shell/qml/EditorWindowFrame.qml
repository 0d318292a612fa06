import QtQuick
import QtQuick.Controls

// The editor's window: its title, its sizes, the one alert and the file
// panels of the window. `alerts` is an AlertModel; `filePanels` the
// QuickFilePanels backend when the program chose it (else null).
ApplicationWindow {
    id: window

    property var alerts: null
    property var filePanels: null

    title: "Qivra Pro - Editor"
    minimumWidth: 900
    minimumHeight: 600
    width: 1100
    height: 700

    // Made when the first alert shows.
    StagedLoader {
        wanted: window.alerts !== null && window.alerts.visible
        sourceComponent: AlertDialog { model: window.alerts }
    }
    FilePanelHost {
        panels: window.filePanels
    }
}
