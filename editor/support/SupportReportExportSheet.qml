import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The support report's dialog, a window of its own over the window that
// holds its button (`owner`): what the report holds, the contents switch
// with its warning, the result, and the save panel's button. The save panel
// shows in this window, through the owner's file panels (`filePanels`).
ApplicationWindow {
    id: sheet

    required property var model
    property var owner: null

    objectName: "supportReportSheet"
    title: qsTr("Export Support Report")
    flags: Qt.Dialog
    modality: Qt.WindowModal
    transientParent: owner
    // The report's column, 510 wide and inset by 24; while the save panel
    // shows, the window grows to hold it.
    readonly property size panelSize: Qt.size(640, 440)
    width: panels.showing ? Math.max(510 + 48, panelSize.width) : 510 + 48
    height: panels.showing ? Math.max(content.implicitHeight + 48, panelSize.height)
                           : content.implicitHeight + 48
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    visible: model.sheetShown
    onClosing: model.dismiss()

    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: sheet.model.dismiss()
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 24
        visible: !panels.showing
        spacing: 16
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.title
        Label {
            text: qsTr("Export Support Report")
            font.pixelSize: 20
            font.bold: true
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTr("Save information about all your shortcuts, their key combinations, enabled states, and your keyboard setup. Nothing is sent automatically.")
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            opacity: 0.7
            text: qsTr("The basic report leaves out shortcut names, scripts, typed text, file paths and conversation history.")
        }
        CheckBox {
            objectName: "includeContents"
            text: qsTr("Include full shortcut library to reproduce a problem")
            Accessible.name: text
            checked: sheet.model.includeContents
            onToggled: sheet.model.includeContents = checked
        }
        RowLayout {
            visible: sheet.model.includeContents
            spacing: 8
            Image {
                Layout.alignment: Qt.AlignTop
                sourceSize: Qt.size(16, 16)
                source: "image://symbol/exclamationmark.triangle.fill?color=" + encodeURIComponent("#e66100")
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: "#c64600"
                text: qsTr("Includes shortcut names, scripts, typed text, file paths, and any passwords or tokens stored inside commands. Review the file before emailing it to support.")
            }
        }
        Label {
            objectName: "exportError"
            Layout.fillWidth: true
            visible: sheet.model.exportError !== ""
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: "#c01c28"
            text: sheet.model.exportError
        }
        RowLayout {
            visible: sheet.model.exportedPath !== ""
            spacing: 8
            Image {
                sourceSize: Qt.size(16, 16)
                source: "image://symbol/checkmark.circle.fill?color=" + encodeURIComponent("#26a269")
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTr("Report saved. Review it before sending it to support.")
            }
            Button {
                text: qsTr("Show in File Manager")
                Accessible.name: qsTr("Show the saved report in the file manager")
                onClicked: sheet.model.showInFileManager()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                text: sheet.model.closeTitle
                Accessible.name: text
                onClicked: sheet.model.dismiss()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "saveReport"
                text: qsTr("Save Report…")
                highlighted: true
                Accessible.name: text
                onClicked: sheet.model.saveReport()
            }
        }
    }

    // The owner's panels while the dialog shows; they go back to the
    // owner's own host as it closes.
    FilePanelHost {
        id: panels
        objectName: "reportPanels"
        anchors.fill: parent
        panels: sheet.visible && sheet.owner && sheet.owner.filePanels !== undefined
                ? sheet.owner.filePanels : null
    }
}
