import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One section of the shortcut detail view: a title, its rows (a list of
// {name, detail, active, missing}), and an add button. Each row offers the
// section's `actions` ([{title, name}]); choosing one emits
// `rowAction(name, index)`. A missing record shows its name in red.
Item {
    id: section

    property string title: ""
    property var rows: []
    property var actions: []
    property int selectedIndex: -1
    property bool showsActive: false
    property string addTitle: ""
    property string emptyText: ""
    // The guide's spotlights on the section and on its add button.
    property bool spotlight: false
    property bool addSpotlight: false
    // Pointer-help targets of the section and of its add button; "" for none.
    property string helpIdentifier: ""
    property string addHelpIdentifier: ""
    signal rowAction(string name, int index)
    signal rowSelected(int index)
    signal activeToggled(int index, bool active)
    signal addClicked(var button)

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: section.title
                font.bold: true
                Layout.fillWidth: true
            }
            Button {
                id: addButton
                objectName: section.objectName + "Add"
                text: section.addTitle
                Accessible.name: section.addTitle
                onClicked: section.addClicked(addButton)
                GuideSpotlight {
                    objectName: section.objectName + "AddSpotlight"
                    active: section.addSpotlight
                    circular: true
                }
                PointerHelp {
                    enabled: section.addHelpIdentifier !== ""
                    identifier: section.addHelpIdentifier
                }
            }
        }
        Label {
            visible: section.rows.length === 0
            text: section.emptyText
            color: section.palette.placeholderText
            font.pixelSize: 11
        }
        Repeater {
            model: section.rows
            Rectangle {
                id: line
                required property var modelData
                required property int index
                Layout.fillWidth: true
                implicitHeight: lineRow.implicitHeight + 8
                radius: 4
                color: section.selectedIndex === index ? Qt.rgba(section.palette.highlight.r, section.palette.highlight.g,
                                                                 section.palette.highlight.b, 0.15)
                                                       : section.palette.base
                border.color: section.palette.mid
                border.width: 0.5
                MouseArea {
                    anchors.fill: parent
                    onClicked: section.rowSelected(line.index)
                }
                RowLayout {
                    id: lineRow
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 4
                    spacing: 6
                    CheckBox {
                        visible: section.showsActive
                        checked: line.modelData.active
                        Accessible.name: qsTr("Active: ") + line.modelData.name
                        onToggled: section.activeToggled(line.index, checked)
                    }
                    Label {
                        Layout.fillWidth: true
                        text: line.modelData.name + (line.modelData.detail !== "" ? "  ·  " + line.modelData.detail : "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: line.modelData.missing ? "#c01c28" : section.palette.text
                        opacity: line.modelData.active ? 1.0 : 0.5
                    }
                    Repeater {
                        model: section.actions
                        ToolButton {
                            required property var modelData
                            text: modelData.title
                            font.pixelSize: 11
                            Accessible.name: modelData.name + ": " + line.modelData.name
                            ToolTip.visible: hovered
                            ToolTip.text: modelData.name
                            onClicked: section.rowAction(modelData.name, line.index)
                        }
                    }
                }
            }
        }
    }
    PointerHelp {
        enabled: section.helpIdentifier !== ""
        identifier: section.helpIdentifier
    }
    GuideSpotlight {
        objectName: section.objectName + "Spotlight"
        active: section.spotlight
        cornerRadius: 5
    }
}
