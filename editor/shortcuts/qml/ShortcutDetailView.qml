import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The editor of the selected shortcut over a ShortcutDetailViewModel
// (`detail`): name and switch, the guide card, commands, launchers and
// contexts, and its sheets.
Item {
    id: view

    required property var detail
    // Asked for before the editor below was made (a new shortcut names
    // itself first): the editor takes it once made.
    property bool nameFocusPending: false

    signal nameFocusRequested()

    EmptyState {
        anchors.centerIn: parent
        visible: !view.detail.exists
        symbol: "keyboard"
        title: qsTr("No Shortcut Selected")
        message: qsTr("Select a shortcut in the list, or add one with +.")
    }

    // The editor is made once a shortcut is first shown, between frames.
    StagedLoader {
        objectName: "shortcutEditorLoader"
        anchors.fill: parent
        wanted: view.detail.exists
        visible: view.detail.exists
        sourceComponent: ScrollView {
            contentWidth: availableWidth

            Component.onCompleted: if (view.nameFocusPending) focusName()
            function focusName() {
                view.nameFocusPending = false
                nameField.forceActiveFocus()
                nameField.selectAll()
            }
            Connections {
                target: view
                function onNameFocusRequested() { focusName() }
            }

            ColumnLayout {
                width: parent.width
                spacing: 16

                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 16
                    Layout.bottomMargin: 0
                    spacing: 12
                    TextField {
                        id: nameField
                        objectName: "shortcutNameField"
                        Layout.fillWidth: true
                        text: view.detail.name
                        font.pixelSize: 18
                        placeholderText: qsTr("Shortcut name")
                        Accessible.name: qsTr("Shortcut Name")
                        onTextEdited: view.detail.name = text
                    }
                    Switch {
                        objectName: "shortcutActiveSwitch"
                        text: qsTr("Active")
                        checked: view.detail.active
                        Accessible.name: qsTr("Active")
                        onToggled: view.detail.active = checked
                    }
                }

                ColumnLayout {
                    objectName: "guideCard"
                    visible: view.detail.guideVisible
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 8
                    GuideStepBadge {
                        objectName: "guideStepBadge"
                        Layout.fillWidth: true
                        badge: view.detail.guideBadge
                    }
                    Label {
                        Layout.fillWidth: true
                        text: view.detail.guideDetail
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                    }
                    Button {
                        objectName: "guideSaveAndActivate"
                        text: qsTr("Save & Activate")
                        Accessible.name: qsTr("Save & Activate")
                        onClicked: view.detail.saveAndActivate()
                        GuideSpotlight {
                            objectName: "guideSaveAndActivateSpotlight"
                            active: view.detail.guideTarget === "saveAndActivateButton"
                            cornerRadius: 8
                        }
                    }
                }

                DetailSection {
                    objectName: "commandsSection"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    title: qsTr("Commands")
                    addTitle: qsTr("Add Command")
                    emptyText: qsTr("No commands yet.")
                    showsActive: true
                    rows: view.detail.commands
                    selectedIndex: view.detail.selectedCommand
                    actions: [{title: "▲", name: qsTr("Move Up")}, {title: "▼", name: qsTr("Move Down")},
                              {title: "↻", name: qsTr("Repeat")}, {title: qsTr("Edit"), name: qsTr("Edit")},
                              {title: "✕", name: qsTr("Remove")}]
                    onRowSelected: index => view.detail.selectedCommand = index
                    onActiveToggled: (index, active) => view.detail.setCommandActive(index, active)
                    onAddClicked: view.detail.showAddCommand()
                    onRowAction: (name, index) => {
                        if (name === qsTr("Move Up")) view.detail.moveCommand(index, -1)
                        else if (name === qsTr("Move Down")) view.detail.moveCommand(index, 1)
                        else if (name === qsTr("Repeat")) view.detail.editRepetition(index)
                        else if (name === qsTr("Edit")) view.detail.editCommand(index)
                        else view.detail.removeCommand(index)
                    }
                }

                DetailSection {
                    objectName: "launchersSection"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    title: qsTr("Launchers")
                    addTitle: qsTr("Add Launcher")
                    emptyText: qsTr("No launchers: the shortcut runs only from menus, palettes or links.")
                    rows: view.detail.launchers
                    spotlight: view.detail.guideTarget === "launcherAddButton"
                    addSpotlight: spotlight
                    helpIdentifier: "shortcut.launchers.section"
                    addHelpIdentifier: "shortcut.launchers.add"
                    actions: [{title: qsTr("Edit"), name: qsTr("Edit")}, {title: "✕", name: qsTr("Remove")}]
                    onAddClicked: button => launcherMenu.popup(button, 0, button.height)
                    onRowAction: (name, index) => {
                        if (name === qsTr("Edit")) view.detail.editLauncher(index)
                        else view.detail.removeLauncher(index)
                    }
                    Menu {
                        id: launcherMenu
                        objectName: "launcherMenu"
                        Repeater {
                            model: view.detail.launcherMenuItems
                            MenuItem {
                                required property string modelData
                                required property int index
                                text: modelData
                                Accessible.name: modelData
                                onTriggered: view.detail.addLauncher(index)
                            }
                        }
                    }
                }

                DetailSection {
                    objectName: "contextsSection"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 16
                    title: qsTr("Contexts")
                    addTitle: qsTr("Add Context")
                    emptyText: qsTr("No contexts: the shortcut is live everywhere.")
                    rows: view.detail.contexts
                    actions: [{title: "✕", name: qsTr("Remove")}]
                    onAddClicked: view.detail.addContext()
                    onRowAction: (name, index) => view.detail.removeContext(index)
                }
            }
        }
    }

    Connections {
        target: view.detail
        function onFocusNameRequested() {
            view.nameFocusPending = true
            view.nameFocusRequested()
        }
    }

    StagedLoader {
        wanted: view.detail.sheet.open
        sourceComponent: ShortcutSheets { detail: view.detail }
    }
}
