import QtQuick
import QtQuick.Dialogs

// Turns the requests of a QuickFilePanels backend into the window's
// FileDialog and FolderDialog; answers each request once.
Item {
    id: host

    property var panels: null
    property int request: 0

    Connections {
        target: host.panels
        enabled: host.panels !== null
        function onRequested(request, kind, title, nameFilters, folder, suggestedName) {
            host.request = request
            if (kind === "folder") {
                folderDialog.title = title !== "" ? title : qsTr("Choose a Folder")
                if (folder.toString() !== "")
                    folderDialog.currentFolder = folder
                folderDialog.open()
            } else {
                fileDialog.title = title !== "" ? title : (kind === "save" ? qsTr("Save") : qsTr("Open"))
                fileDialog.fileMode = kind === "save" ? FileDialog.SaveFile
                                    : kind === "openFiles" ? FileDialog.OpenFiles : FileDialog.OpenFile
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
    FolderDialog {
        id: folderDialog
        objectName: "folderDialog"
        onAccepted: host.panels.answer(host.request, [selectedFolder])
        onRejected: host.panels.cancel(host.request)
    }
}
