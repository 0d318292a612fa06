import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sheet that edits a context in place, over a ContextDetailSheetModel
// (`model`): name, application and rules, each change stored at once; OK
// and Cancel only close.
ColumnLayout {
    id: sheet

    property var model: null
    signal helpRequested()

    spacing: 0
    // The sheet takes the keys while none of its fields has them.
    focus: true

    Keys.onReturnPressed: sheet.model.ok()
    Keys.onEnterPressed: sheet.model.ok()
    Keys.onEscapePressed: sheet.model.cancel()

    Label {
        objectName: "contextHeader"
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 10
        horizontalAlignment: Text.AlignHCenter
        text: sheet.model ? sheet.model.header : ""
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: 14
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid; opacity: 0.4 }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.margins: 14
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Image {
                objectName: "contextIcon"
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                sourceSize: Qt.size(48, 48)
                source: !sheet.model ? ""
                      : sheet.model.appIcon !== ""
                        ? "image://symbol/icon:" + encodeURIComponent(sheet.model.appIcon)
                        : "image://symbol/" + sheet.model.typeSymbol + "?color=" + encodeURIComponent(sheet.palette.highlight)
            }
            Label { text: qsTr("Name:") }
            TextField {
                objectName: "contextName"
                Layout.fillWidth: true
                placeholderText: qsTr("Context name")
                text: sheet.model ? sheet.model.name : ""
                onTextEdited: sheet.model.name = text
                Accessible.name: qsTr("Context name")
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Label { text: qsTr("Parameters"); font.bold: true }
            Label {
                visible: sheet.model && !sheet.model.showsApplication
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("No parameters")
                color: sheet.palette.placeholderText
            }
            RowLayout {
                visible: sheet.model && sheet.model.showsApplication
                Layout.fillWidth: true
                spacing: 6
                Label { text: qsTr("Application:") }
                Image {
                    visible: sheet.model && sheet.model.appName !== "" && sheet.model.appIcon !== ""
                    sourceSize: Qt.size(20, 20)
                    source: visible ? "image://symbol/icon:" + encodeURIComponent(sheet.model.appIcon) : ""
                }
                Label {
                    objectName: "contextApplication"
                    Layout.fillWidth: true
                    text: !sheet.model ? "" : sheet.model.appName !== "" ? sheet.model.appName
                                                                        : qsTr("No application selected")
                    color: sheet.model && sheet.model.appName !== "" ? sheet.palette.windowText
                                                                     : sheet.palette.placeholderText
                    elide: Text.ElideMiddle
                    textFormat: Text.PlainText
                    ToolTip.visible: appHover.hovered && sheet.model.appPath !== ""
                    ToolTip.text: sheet.model ? sheet.model.appPath : ""
                    HoverHandler { id: appHover }
                }
                Button {
                    objectName: "contextBrowse"
                    text: qsTr("Browse…")
                    Accessible.name: qsTr("Choose Application")
                    onClicked: sheet.model.chooseApplication()
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label { text: qsTr("Rules"); font.bold: true }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: rulesColumn.implicitHeight + 2
                radius: 6
                color: sheet.palette.base
                border.width: 1
                border.color: Qt.rgba(0.5, 0.5, 0.5, 0.2)
                ColumnLayout {
                    id: rulesColumn
                    anchors.fill: parent
                    anchors.margins: 1
                    spacing: 0
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.margins: 3
                        spacing: 0
                        Label {
                            Layout.preferredWidth: 50
                            text: qsTr("Active")
                            font.pixelSize: 10
                            font.bold: true
                            color: sheet.palette.placeholderText
                        }
                        Label {
                            Layout.fillWidth: true
                            text: qsTr("Name")
                            font.pixelSize: 10
                            font.bold: true
                            color: sheet.palette.placeholderText
                        }
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid; opacity: 0.4 }
                    Item {
                        visible: sheet.model && sheet.model.rules.length === 0
                        Layout.fillWidth: true
                        implicitHeight: 60
                    }
                    Repeater {
                        model: sheet.model ? sheet.model.rules : []
                        Rectangle {
                            id: ruleRow
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            implicitHeight: ruleLine.implicitHeight + 8
                            color: modelData.selected
                                   ? Qt.rgba(sheet.palette.highlight.r, sheet.palette.highlight.g, sheet.palette.highlight.b, 0.15)
                                   : "transparent"
                            // A click on the row selects it; the box only toggles.
                            MouseArea {
                                anchors.fill: parent
                                onClicked: sheet.model.selectedRule = ruleRow.index
                            }
                            RowLayout {
                                id: ruleLine
                                anchors.fill: parent
                                anchors.leftMargin: 6
                                anchors.rightMargin: 6
                                spacing: 0
                                Item {
                                    Layout.preferredWidth: 50
                                    Layout.fillHeight: true
                                    CheckBox {
                                        objectName: "ruleActive" + ruleRow.index
                                        anchors.centerIn: parent
                                        padding: 0
                                        checked: ruleRow.modelData.active
                                        onToggled: sheet.model.toggleRule(ruleRow.index)
                                        Accessible.name: qsTr("Rule active: %1").arg(ruleRow.modelData.label)
                                    }
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: ruleRow.modelData.label
                                    elide: Text.ElideRight
                                }
                            }
                            Accessible.role: Accessible.ListItem
                            Accessible.name: modelData.label
                            Accessible.selectable: true
                            Accessible.selected: modelData.selected
                            Accessible.onPressAction: sheet.model.selectedRule = ruleRow.index
                        }
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid; opacity: 0.4 }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 6
                        Layout.rightMargin: 6
                        Layout.topMargin: 4
                        Layout.bottomMargin: 4
                        spacing: 4
                        ListFooterButton {
                            objectName: "addRule"
                            glyph: "add"
                            compact: true
                            helpText: qsTr("Exclude Key Combination")
                            onClicked: sheet.model.addRule()
                        }
                        ListFooterButton {
                            objectName: "removeRule"
                            glyph: "remove"
                            compact: true
                            helpText: qsTr("Remove rule")
                            enabled: sheet.model ? sheet.model.removeEnabled : false
                            onClicked: sheet.model.removeRule()
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }
        Label {
            Layout.fillWidth: true
            text: sheet.model ? sheet.model.description : ""
            wrapMode: Text.Wrap
            color: sheet.palette.placeholderText
        }
        Item { Layout.fillHeight: true }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid; opacity: 0.4 }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 10
        HelpButton {
            objectName: "contextHelp"
            onClicked: sheet.model.openHelp()
        }
        SheetButtons {
            Layout.fillWidth: true
            primaryTitle: qsTr("OK")
            onPrimary: sheet.model.ok()
            onCancel: sheet.model.cancel()
        }
    }
}
