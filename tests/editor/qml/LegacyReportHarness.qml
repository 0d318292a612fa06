import QtQuick
import QtQuick.Controls
import "qrc:/Qivra/Editor"

// The legacy import report as its sheet shows it; `closedCount` counts Close.
ApplicationWindow {
    id: window

    property int closedCount: 0

    width: 600
    height: 400
    visible: true
    title: "Legacy Import Report"

    Pane {
        anchors.fill: parent
        padding: 20
        LegacyMigrationReportView {
            objectName: "report"
            anchors.fill: parent
            focus: true
            report: legacyReport
            onClosed: window.closedCount += 1
        }
    }
}
