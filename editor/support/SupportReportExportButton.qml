import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// "Export Support Report…" and its dialog, over a SupportReportExportModel.
// The dialog shows the save panel through the file panels of the window
// that holds the button.
Button {
    id: button

    required property var model

    text: qsTr("Export Support Report…")
    icon.source: "image://symbol/doc.badge.gearshape?color=" + encodeURIComponent(palette.buttonText)
    icon.color: "transparent"
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Save shortcut settings and keyboard diagnostics for Halvane support. Nothing is sent automatically.")
    Accessible.name: text
    Accessible.description: ToolTip.text
    onClicked: model.present()
    Component.onCompleted: model.appeared()

    // The dialog's window, made each time it opens over the button's
    // window. It hides itself as the sheet closes and is dropped after.
    property bool dialogShown: false
    Loader {
        active: (button.model.sheetShown && button.Window.window !== null) || button.dialogShown
        sourceComponent: SupportReportExportSheet {
            model: button.model
            owner: button.Window.window
            onVisibleChanged: {
                if (visible)
                    button.dialogShown = true
                else
                    Qt.callLater(() => button.dialogShown = false)
            }
        }
    }
}
