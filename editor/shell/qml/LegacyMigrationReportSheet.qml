import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The outcome of importing the earlier product's data: what was migrated
// and how many items were skipped, until the full report comes with the
// onboarding views. Close (the default button) only signals.
ColumnLayout {
    id: report

    property string summary: ""

    signal closed()

    spacing: 16

    Keys.onReturnPressed: report.closed()
    Keys.onEnterPressed: report.closed()
    Keys.onEscapePressed: report.closed()

    Label {
        text: qsTr("Earlier Data Imported")
        font.pixelSize: 20
        font.bold: true
    }
    Label {
        objectName: "legacyMigrationSummary"
        Layout.fillWidth: true
        text: report.summary
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        Button {
            objectName: "legacyMigrationClose"
            text: qsTr("Close")
            Accessible.name: qsTr("Close")
            highlighted: true
            onClicked: report.closed()
        }
    }
}
