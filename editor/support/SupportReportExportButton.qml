import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// "Export Support Report…" and its sheet, over a SupportReportExportModel.
// The window that holds it shows the save panel (its FilePanelHost).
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

    SupportReportExportSheet {
        model: button.model
    }
}
