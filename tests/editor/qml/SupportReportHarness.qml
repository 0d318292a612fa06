import QtQuick
import QtQuick.Controls
import "qrc:/Qivra/Editor"

// A window that holds the support report's button, as Preferences does:
// `report` (SupportReportExportModel) over the file panels `quickPanels`
// (QuickFilePanels), which this window shows too.
ApplicationWindow {
    property var filePanels: quickPanels

    width: 600
    height: 650
    visible: true
    title: "Preferences"

    SupportReportExportButton {
        objectName: "exportSupportReport"
        anchors.centerIn: parent
        model: report
    }
    FilePanelHost {
        objectName: "ownerPanels"
        panels: quickPanels
    }
}
