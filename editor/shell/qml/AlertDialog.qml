import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Shows the window's AlertModel: never blocking, texts as plain text, one
// button per choice, the first on the right. Return presses the model's
// default button, Escape its cancel button.
Dialog {
    id: dialog

    property var model: null

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    visible: model !== null && model.visible
    width: Math.min(420, parent ? parent.width - 40 : 420)
    padding: 20
    // Named by the alert's title, which the content draws.
    title: model ? model.title : ""
    header: null

    contentItem: ColumnLayout {
        spacing: 10
        focus: true
        Keys.onReturnPressed: dialog.model.answer(dialog.model.defaultButton)
        Keys.onEnterPressed: dialog.model.answer(dialog.model.defaultButton)
        Keys.onEscapePressed: dialog.model.answer(dialog.model.cancelButton)
        RowLayout {
            spacing: 12
            Image {
                visible: dialog.model !== null && dialog.model.style !== "informational"
                sourceSize: Qt.size(32, 32)
                source: dialog.model && dialog.model.style !== "informational"
                        ? "image://symbol/exclamationmark.triangle.fill?color="
                          + encodeURIComponent(dialog.model.style === "critical" ? "#c01c28" : "#e5a50a")
                        : ""
            }
            Label {
                objectName: "alertTitle"
                Layout.fillWidth: true
                text: dialog.model ? dialog.model.title : ""
                textFormat: Text.PlainText
                font.bold: true
                wrapMode: Text.Wrap
            }
        }
        Label {
            objectName: "alertMessage"
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.model ? dialog.model.message : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            layoutDirection: Qt.RightToLeft
            spacing: 8
            Repeater {
                model: dialog.model ? dialog.model.buttons : []
                Button {
                    required property int index
                    required property string modelData
                    objectName: "alertButton" + index
                    text: modelData
                    highlighted: index === dialog.model.defaultButton
                    onClicked: dialog.model.answer(index)
                }
            }
        }
    }
}
