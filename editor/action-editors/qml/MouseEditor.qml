import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a mouse command ("MouseShortcut"): the area positions are
// measured in, the list of movements, and the selected movement's details.
CommandForm {
    id: form

    readonly property var editor: model ? model.mouseEditor : null
    readonly property var detail: editor ? editor.detail : ({})
    readonly property var movementRows: editor ? editor.rows : []
    readonly property var detailRows: detail.rows !== undefined ? detail.rows : []
    function showsDetail(row) {
        return detailRows.indexOf(row) >= 0
    }

    component Caption: Label {
        font.pixelSize: 11
        textFormat: Text.PlainText
    }
    component Field: TextField {
        property string field: ""
        property string shown: ""
        property string name: ""
        Layout.preferredWidth: 60
        font.pixelSize: 11
        horizontalAlignment: Text.AlignRight
        placeholderText: "0"
        text: shown
        onTextEdited: form.editor.setNumberText(field, text)
        Accessible.name: name
    }

    onEditorChanged: if (editor) editor.appear()

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Mouse Command")
    }
    RowLayout {
        spacing: 8
        Label { text: qsTr("Area of movement:") }
        EditorPicker {
            objectName: "areaPicker"
            accessibleName: qsTr("Area of movement")
            Layout.maximumWidth: 220
            Layout.fillWidth: true
            help: qsTr("Where X/Y are measured from: the screen, the front window, or the focused window.")
            options: form.view.options
            selection: form.view.picked
            onPicked: value => form.model.pick(value)
        }
    }
    FormCaption {
        objectName: "areaHelp"
        text: form.view.help
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: list.implicitHeight + 12
        radius: 6
        color: palette.base
        border.width: 1
        border.color: Qt.rgba(0.5, 0.5, 0.5, 0.2)
        ColumnLayout {
            id: list
            anchors.fill: parent
            anchors.margins: 6
            spacing: 4
            Label { text: qsTr("Movements"); font.pixelSize: 11; font.bold: true }
            RowLayout {
                Layout.fillWidth: true
                Label { text: qsTr("Movement"); font.pixelSize: 10; font.bold: true; color: palette.placeholderText; Layout.fillWidth: true }
                Label { text: qsTr("Pause"); font.pixelSize: 10; font.bold: true; color: palette.placeholderText
                        Layout.preferredWidth: 60; horizontalAlignment: Text.AlignRight }
            }
            MenuSeparator { Layout.fillWidth: true; padding: 0 }
            Label {
                objectName: "emptyMovements"
                visible: form.editor !== null && form.movementRows.length === 0
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("No movements — click + to add")
                font.pixelSize: 11
                color: palette.placeholderText
            }
            ListView {
                id: rows
                objectName: "movementList"
                visible: form.movementRows.length > 0
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(80, Math.min(contentHeight, 200))
                clip: true
                model: form.movementRows
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    height: 22
                    color: form.editor.selectedIndex === index
                           ? Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.2) : "transparent"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.summary
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        Caption { text: row.modelData.summary; elide: Text.ElideRight; Layout.fillWidth: true }
                        Caption { text: row.modelData.pause; color: palette.placeholderText; font.family: "monospace"
                                  Layout.preferredWidth: 60; horizontalAlignment: Text.AlignRight }
                    }
                    TapHandler { onTapped: form.editor.select(row.index) }
                }
            }
            MenuSeparator { Layout.fillWidth: true; padding: 0 }
            RowLayout {
                spacing: 8
                Button {
                    id: addButton
                    objectName: "addMovement"
                    text: qsTr("Add")
                    font.pixelSize: 11
                    Layout.preferredWidth: 70
                    Accessible.name: qsTr("Add Movement")
                    // The menu's fifteen entries are made when it first opens.
                    onClicked: {
                        addMenu.active = true
                        addMenu.item.popup(addButton, 0, addButton.height)
                    }
                    Loader {
                        id: addMenu
                        active: false
                        sourceComponent: Menu {
                            Repeater {
                                model: form.editor ? form.editor.typeOptions : []
                                delegate: MenuItem {
                                    required property var modelData
                                    enabled: !modelData.divider
                                    text: modelData.divider ? "" : modelData.text
                                    height: modelData.divider ? 9 : implicitHeight
                                    Accessible.name: text
                                    onTriggered: form.editor.add(modelData.value)
                                }
                            }
                        }
                    }
                }
                Button {
                    objectName: "deleteMovement"
                    text: qsTr("Delete")
                    font.pixelSize: 11
                    enabled: form.editor !== null && form.editor.selectedIndex >= 0
                    Accessible.name: qsTr("Delete Movement")
                    onClicked: form.editor.deleteSelected()
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
    // Made only while a movement is selected.
    Loader {
        objectName: "movementDetails"
        active: form.editor !== null && form.editor.selectedIndex >= 0
        visible: active
        sourceComponent: ColumnLayout {
            spacing: 8
            Label { text: qsTr("Movement parameters"); font.pixelSize: 11; font.bold: true; color: palette.placeholderText }
            RowLayout {
                spacing: 6
                Caption { text: qsTr("Type:") }
                EditorPicker {
                    Layout.maximumWidth: 220
                    Layout.fillWidth: true
                    accessibleName: qsTr("Type")
                    help: qsTr("Click is the left button. Use Right-Click or Press Right Button for the right button.")
                    options: form.editor ? form.editor.typeOptions.filter(option => !option.divider) : []
                    selection: form.detail.type
                    onPicked: value => form.editor.setType(value)
                }
            }
            RowLayout {
                visible: form.showsDetail("location")
                spacing: 6
                Caption { text: qsTr("Location:") }
                Caption { text: qsTr("x:") }
                Field { field: "x"; shown: form.detail.x !== undefined ? form.detail.x : ""; name: qsTr("x") }
                Caption { text: qsTr("y:") }
                Field { field: "y"; shown: form.detail.y !== undefined ? form.detail.y : ""; name: qsTr("y") }
                ToolButton {
                    objectName: "pickLocation"
                    flat: true
                    icon.source: "image://symbol/scope?color=" + encodeURIComponent(palette.windowText)
                    icon.width: 13
                    icon.height: 13
                    Accessible.name: qsTr("Pick Location on Screen")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Click on screen to set coordinates")
                    onClicked: form.editor.pickLocation()
                }
            }
            RowLayout {
                visible: form.showsDetail("origin")
                spacing: 6
                Caption { id: originLabel; objectName: "originLabel"; text: form.detail.originLabel !== undefined ? form.detail.originLabel : "" }
                EditorPicker {
                    Layout.maximumWidth: 120
                    Layout.fillWidth: true
                    accessibleName: originLabel.text.replace(/:$/, "")
                    help: qsTr("Where x and y are measured from")
                    options: [{text: qsTr("Top/Left"), value: "TL"}, {text: qsTr("Top/Right"), value: "TR"},
                              {text: qsTr("Bottom/Left"), value: "BL"}, {text: qsTr("Bottom/Right"), value: "BR"}]
                    selection: form.detail.origin
                    onPicked: value => form.editor.setOrigin(value)
                }
            }
            RowLayout {
                visible: form.showsDetail("offset")
                spacing: 6
                Caption { text: qsTr("Offset:") }
                Caption { text: "Δx:" }
                Field { field: "x"; shown: form.detail.x !== undefined ? form.detail.x : ""; name: qsTr("Offset x") }
                Caption { text: "Δy:" }
                Field { field: "y"; shown: form.detail.y !== undefined ? form.detail.y : ""; name: qsTr("Offset y") }
                ToolTip.visible: offsetHover.hovered
                ToolTip.text: qsTr("Offset from current position. Negative = left/up.")
                HoverHandler { id: offsetHover }
            }
            RowLayout {
                visible: form.showsDetail("amount")
                spacing: 6
                Caption { text: qsTr("Amount:") }
                Field {
                    objectName: "amountField"
                    field: "amount"
                    placeholderText: "3"
                    shown: form.detail.amount !== undefined ? form.detail.amount : ""
                    name: qsTr("Amount")
                }
                Caption { text: qsTr("lines") }
            }
            RowLayout {
                spacing: 6
                Caption { text: qsTr("Pause after:") }
                Field {
                    field: "pauseAfter"
                    placeholderText: "0.2"
                    shown: form.detail.pause !== undefined ? form.detail.pause : ""
                    name: qsTr("Pause after")
                }
                Caption { text: qsTr("(in seconds — 0.0 format)"); color: palette.placeholderText }
            }
        }
    }
    Item { Layout.fillHeight: true }
}
