import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts

// Turns the requests of a QuickFilePanels backend into the window's
// FileDialog, FolderDialog and application list (installed applications by
// name and icon, searchable); answers each request once. Of the hosts over
// one backend the one made last takes its requests (a dialog window's own).
Item {
    id: host

    property var panels: null
    property int request: 0
    // A panel is open.
    readonly property bool showing: fileDialog.visible || folderDialog.visible || applicationDialog.visible

    property var claimed: null
    function claimPanels() {
        if (claimed === panels) return
        if (claimed) claimed.release(host)
        claimed = panels
        if (panels) panels.claim(host)
    }
    onPanelsChanged: claimPanels()
    Component.onCompleted: claimPanels()
    Component.onDestruction: if (claimed) claimed.release(host)

    Connections {
        target: host.panels
        enabled: host.panels !== null
        function onRequested(request, kind, title, nameFilters, folder, suggestedName) {
            if (!host.panels.takes(host)) return
            host.request = request
            if (kind === "application") {
                applicationDialog.title = title !== "" ? title : qsTr("Choose an Application")
                applicationDialog.rows = host.panels.applications()
                applicationSearch.text = ""
                applicationList.currentIndex = -1
                applicationDialog.open()
                applicationSearch.forceActiveFocus()
            } else if (kind === "folder") {
                folderDialog.title = title !== "" ? title : qsTr("Choose a Folder")
                if (folder.toString() !== "")
                    folderDialog.currentFolder = folder
                folderDialog.open()
            } else {
                fileDialog.title = title !== "" ? title : (kind === "save" ? qsTr("Save") : qsTr("Open"))
                fileDialog.fileMode = kind === "save" ? FileDialog.SaveFile
                                    : kind === "openFiles" ? FileDialog.OpenFiles : FileDialog.OpenFile
                fileDialog.acceptLabel = kind === "save" ? qsTr("Save") : qsTr("Open")
                fileDialog.nameFilters = nameFilters.length > 0 ? nameFilters : [qsTr("All files (*)")]
                if (folder.toString() !== "")
                    fileDialog.currentFolder = folder
                if (suggestedName !== "")
                    fileDialog.selectedFile = (folder.toString() !== "" ? folder + "/" : "") + suggestedName
                fileDialog.open()
            }
        }
    }

    FileDialog {
        id: fileDialog
        objectName: "fileDialog"
        onAccepted: host.panels.answer(host.request, fileMode === FileDialog.OpenFiles ? selectedFiles : [selectedFile])
        onRejected: host.panels.cancel(host.request)
    }
    Dialog {
        id: applicationDialog
        objectName: "applicationDialog"

        property var rows: []
        readonly property var shown: {
            const wanted = applicationSearch.text.trim().toLowerCase()
            return rows.filter(row => row.name.toLowerCase().indexOf(wanted) >= 0)
        }
        readonly property var chosen: applicationList.currentIndex >= 0
                                      ? shown[applicationList.currentIndex] : null

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, parent ? parent.width - 40 : 420)
        height: Math.min(480, parent ? parent.height - 40 : 480)
        modal: true
        standardButtons: Dialog.Cancel | Dialog.Ok
        Component.onCompleted: standardButton(Dialog.Ok).text = qsTr("Choose")

        contentItem: ColumnLayout {
            spacing: 8
            Accessible.role: Accessible.Dialog
            Accessible.name: applicationDialog.title
            TextField {
                id: applicationSearch
                objectName: "applicationSearch"
                Layout.fillWidth: true
                placeholderText: qsTr("Search")
                Accessible.name: qsTr("Search applications")
                Keys.onDownPressed: applicationList.incrementCurrentIndex()
                Keys.onUpPressed: applicationList.decrementCurrentIndex()
                onTextChanged: applicationList.currentIndex = applicationDialog.shown.length > 0 ? 0 : -1
            }
            ListView {
                id: applicationList
                objectName: "applicationList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: applicationDialog.shown
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    text: modelData.name
                    highlighted: ListView.isCurrentItem
                    icon.name: modelData.icon.startsWith("/") ? "" : modelData.icon
                    icon.source: modelData.icon.startsWith("/") ? "file://" + modelData.icon : ""
                    icon.color: "transparent"
                    icon.width: 24
                    icon.height: 24
                    Accessible.name: modelData.name
                    onClicked: applicationList.currentIndex = index
                    onDoubleClicked: applicationDialog.accept()
                }
            }
        }
        onOpened: standardButton(Dialog.Ok).enabled = Qt.binding(() => applicationDialog.chosen !== null)
        onAccepted: applicationDialog.chosen ? host.panels.answer(host.request, [applicationDialog.chosen.path])
                                             : host.panels.cancel(host.request)
        onRejected: host.panels.cancel(host.request)
    }
    FolderDialog {
        id: folderDialog
        objectName: "folderDialog"
        onAccepted: host.panels.answer(host.request, [selectedFolder])
        onRejected: host.panels.cancel(host.request)
    }
}
