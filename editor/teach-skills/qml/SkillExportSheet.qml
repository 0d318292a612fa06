import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The export sheet of the Skills area: the package's name, description,
// author, version and category, and the shortcuts it holds. The entries
// live in the SkillsViewModel (`skills`), so Cancel keeps them.
ColumnLayout {
    id: sheet

    required property var skills

    spacing: 16

    Keys.onEscapePressed: sheet.skills.closeExportSheet()
    Keys.onReturnPressed: sheet.skills.exportSkill()
    Keys.onEnterPressed: sheet.skills.exportSkill()

    Label {
        text: qsTr("Export as Skill")
        font.pixelSize: 17
        font.bold: true
    }
    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 12
        rowSpacing: 6
        Label { text: qsTr("Name") }
        TextField {
            objectName: "exportSkillName"
            Layout.fillWidth: true
            Accessible.name: qsTr("Name")
            text: sheet.skills.exportName
            onTextEdited: sheet.skills.exportName = text
        }
        Label { text: qsTr("Description") }
        TextField {
            objectName: "exportSkillDescription"
            Layout.fillWidth: true
            Accessible.name: qsTr("Description")
            text: sheet.skills.exportDescription
            onTextEdited: sheet.skills.exportDescription = text
        }
        Label { text: qsTr("Author") }
        TextField {
            objectName: "exportSkillAuthor"
            Layout.fillWidth: true
            Accessible.name: qsTr("Author")
            text: sheet.skills.exportAuthor
            onTextEdited: sheet.skills.exportAuthor = text
        }
        Label { text: qsTr("Version") }
        TextField {
            objectName: "exportSkillVersion"
            Layout.fillWidth: true
            Accessible.name: qsTr("Version")
            text: sheet.skills.exportVersion
            onTextEdited: sheet.skills.exportVersion = text
        }
        Label { text: qsTr("Category") }
        ComboBox {
            objectName: "exportSkillCategory"
            Layout.fillWidth: true
            Accessible.name: qsTr("Category")
            model: sheet.skills.categories
            textRole: "label"
            currentIndex: sheet.skills.exportCategory
            onActivated: index => sheet.skills.exportCategory = index
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                width: ListView.view.width
                text: modelData.label
                icon.source: "image://symbol/" + modelData.symbol
                highlighted: index === sheet.skills.exportCategory
            }
        }
    }
    Label {
        text: qsTr("Select shortcuts to include:")
        font.bold: true
    }
    ListView {
        objectName: "exportSkillShortcuts"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 200)
        Layout.maximumHeight: 200
        clip: true
        model: sheet.skills.exportShortcuts
        ScrollBar.vertical: ScrollBar {}
        delegate: CheckBox {
            required property var modelData
            width: ListView.view.width
            leftPadding: 8
            text: modelData.name
            checked: modelData.selected
            Accessible.name: qsTr("Include %1").arg(modelData.name)
            onToggled: sheet.skills.setShortcutSelected(modelData.id, checked)
        }
        Rectangle {
            z: -1
            anchors.fill: parent
            radius: 6
            color: sheet.palette.base
        }
    }
    Item { Layout.fillHeight: true }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        Button {
            objectName: "exportSkillCancel"
            text: qsTr("Cancel")
            Accessible.name: qsTr("Cancel the export")
            onClicked: sheet.skills.closeExportSheet()
        }
        Button {
            objectName: "exportSkillConfirm"
            text: qsTr("Export…")
            Accessible.name: qsTr("Export the skill package")
            highlighted: true
            enabled: sheet.skills.canExport
            onClicked: sheet.skills.exportSkill()
        }
    }
}
