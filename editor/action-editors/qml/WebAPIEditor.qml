import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of an HTTP request ("WebAPIAction").
CommandForm {
    id: form

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("HTTP Request")
    }
    TextField {
        objectName: "urlField"
        Layout.fillWidth: true
        placeholderText: qsTr("URL")
        text: form.model ? (form.model.revision, form.model.stringValue("url", "")) : ""
        onTextEdited: form.model.setString("url", text)
        Accessible.name: placeholderText
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            text: qsTr("Method:")
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 100
            textFormat: Text.PlainText
        }
        ButtonGroup { id: methods }
        Repeater {
            objectName: "methodButtons"
            model: form.view.options
            Button {
                required property var modelData
                objectName: "method" + modelData.text
                text: modelData.text
                // As wide as its name: five fit the sheet.
                implicitWidth: implicitContentWidth + leftPadding + rightPadding + 8
                checkable: true
                checked: form.view.picked === modelData.value
                ButtonGroup.group: methods
                Accessible.name: modelData.text
                onClicked: form.model.pick(modelData.value)
            }
        }
        Item { Layout.fillWidth: true }
    }
    Item {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight
        BorderedTextEditor {
            id: body
            objectName: "bodyBox"
            anchors.fill: parent
            minHeight: 60
            font.family: "monospace"
            accessibleName: qsTr("Request body (JSON)")
            text: form.model ? (form.model.revision, form.model.stringValue("body", "")) : ""
            onEdited: (text) => form.model.setString("body", text)
        }
        Label {
            objectName: "bodyPlaceholder"
            x: 4 + 6
            y: 8
            visible: body.text === ""
            text: qsTr("Request body (JSON)")
            color: palette.placeholderText
            font.family: "monospace"
            textFormat: Text.PlainText
        }
    }
    TextField {
        objectName: "headersField"
        Layout.fillWidth: true
        placeholderText: qsTr("Headers (JSON)")
        font.family: "monospace"
        text: form.model ? (form.model.revision, form.model.stringValue("headers", "")) : ""
        onTextEdited: form.model.setString("headers", text)
        Accessible.name: placeholderText
    }
    RowLayout {
        spacing: 8
        Label {
            text: qsTr("Timeout:")
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 100
            textFormat: Text.PlainText
        }
        FormNumberField {
            objectName: "timeoutField"
            Layout.preferredWidth: 60
            model: form.model
            key: "timeout"
            fallback: 30
            placeholderText: qsTr("sec")
            accessibleName: qsTr("Timeout")
        }
        Label {
            text: qsTr("seconds")
            textFormat: Text.PlainText
        }
    }
    FormCaption {
        objectName: "commandHelp"
        text: form.view.help
    }
    Item {
        Layout.fillHeight: true
    }
}
