import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// What the import of the earlier product's data left out, over a report
// map (`report`: summary, heading, allImported, items). It only shows;
// Close (Return) signals `closed`.
ColumnLayout {
    id: view

    property var report: ({})
    signal closed()

    implicitWidth: 560
    implicitHeight: 360
    spacing: 12

    Keys.onReturnPressed: view.closed()
    Keys.onEnterPressed: view.closed()
    Keys.onEscapePressed: view.closed()

    Label {
        text: qsTr("Legacy Import Report")
        font.pixelSize: 18
        font.bold: true
    }
    Label {
        objectName: "legacyMigrationSummary"
        Layout.fillWidth: true
        text: view.report.summary || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: view.palette.placeholderText
    }
    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: view.report.allImported === true
        Label {
            objectName: "legacyAllImported"
            anchors.centerIn: parent
            text: qsTr("All legacy items imported successfully.")
            color: "#26a269"
            leftPadding: 22
            Image {
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(16, 16)
                source: "image://symbol/checkmark.circle.fill?color=" + encodeURIComponent("#26a269")
            }
        }
    }
    Label {
        objectName: "legacySkippedHeading"
        visible: view.report.allImported === false
        text: view.report.heading || ""
        font.bold: true
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: view.report.allImported === false
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label { Layout.preferredWidth: 100; text: qsTr("Type"); font.bold: true }
            Label { Layout.preferredWidth: 160; text: qsTr("Name"); font.bold: true }
            Label { Layout.fillWidth: true; text: qsTr("Reason"); font.bold: true }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: view.palette.mid }
        ListView {
            objectName: "legacySkippedList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: view.report.items || []
            Accessible.role: Accessible.Table
            Accessible.name: qsTr("Skipped items")
            delegate: RowLayout {
                width: ListView.view.width
                spacing: 8
                Accessible.role: Accessible.Row
                Accessible.name: modelData.category + ", " + modelData.name + ": " + modelData.reason
                Label { Layout.preferredWidth: 100; text: modelData.category; textFormat: Text.PlainText; elide: Text.ElideRight; topPadding: 3; bottomPadding: 3 }
                Label { Layout.preferredWidth: 160; text: modelData.name; textFormat: Text.PlainText; elide: Text.ElideRight }
                Label {
                    Layout.fillWidth: true
                    text: modelData.reason
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: view.palette.placeholderText
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        Button {
            objectName: "legacyMigrationClose"
            text: qsTr("Close")
            Accessible.name: qsTr("Close")
            highlighted: true
            onClicked: view.closed()
        }
    }
}
