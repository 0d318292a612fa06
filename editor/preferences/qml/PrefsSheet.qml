import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A defaults sheet over its model (`model`, null while closed): the title,
// the content, then "Cancel" (Escape) and "OK" (Return). Closing it any
// other way cancels.
Dialog {
    id: sheet

    property var model: null
    property string heading
    default property alias content: body.data

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    onModelChanged: model ? open() : close()
    Component.onCompleted: if (model) open()
    closePolicy: Popup.CloseOnEscape
    padding: 0
    // Named by its heading, which the content draws.
    title: heading
    header: null
    onRejected: if (sheet.model) sheet.model.cancel()

    // A field still being typed in commits first: taking its focus ends
    // its editing.
    function accept() {
        sheet.contentItem.forceActiveFocus()
        if (sheet.model) sheet.model.ok()
    }

    contentItem: ColumnLayout {
        spacing: 0
        focus: true
        Keys.onReturnPressed: sheet.accept()
        Keys.onEnterPressed: sheet.accept()

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            horizontalAlignment: Text.AlignHCenter
            text: sheet.heading
            font.bold: true
            font.pixelSize: 14
        }
        MenuSeparator { Layout.fillWidth: true; padding: 0 }
        ColumnLayout {
            id: body
            Layout.margins: 20
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true }
        MenuSeparator { Layout.fillWidth: true; padding: 0 }
        SheetButtons {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            onPrimary: sheet.accept()
            onCancel: sheet.reject()
        }
    }
}
