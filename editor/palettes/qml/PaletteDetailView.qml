import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The editor of one palette over a PaletteDetailViewModel (`detail`): the
// name, the buttons, contexts and launchers, the look and place, and the
// sheets.
ColumnLayout {
    id: view

    required property var detail
    // The entries' rows, read once per change for all rows.
    readonly property var itemRows: detail.items

    spacing: 12

    function colorOf(name) {
        return ({ accent: view.palette.highlight, orange: "darkorange", red: "red",
                  primary: view.palette.text })[name] || view.palette.text
    }

    Connections {
        target: view.detail
        function onFocusNameRequested() { nameField.forceActiveFocus() }
    }

    RowLayout {
        Layout.margins: 12
        Layout.bottomMargin: 0
        Text { text: qsTr("Name:"); color: view.palette.windowText }
        TextField {
            id: nameField
            objectName: "paletteNameField"
            Layout.fillWidth: true
            placeholderText: qsTr("Palette name")
            Accessible.name: qsTr("Palette name")
            text: view.detail.name
            onTextEdited: view.detail.name = text
        }
    }

    // The buttons, contexts, launchers, look and place: made between frames
    // once a palette is shown, so the tab's first frame holds the table and
    // the palette's name.
    StagedLoader {
        objectName: "paletteDetailBody"
        Layout.fillWidth: true
        wanted: view.detail.exists
        sourceComponent: ColumnLayout {
            spacing: 12
            RowLayout {
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.fillWidth: true
                spacing: 12

                TitledListBox {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    Layout.alignment: Qt.AlignTop
                    title: qsTr("Button Items")
                    ItemsListHeader {
                        Layout.fillWidth: true
                        Layout.margins: 2
                        Layout.leftMargin: 4
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: view.palette.mid }
                    Label {
                        visible: view.detail.items.length === 0
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        topPadding: 8
                        bottomPadding: 8
                        text: qsTr("No items - add shortcuts or commands")
                        font.pixelSize: 11
                        color: view.palette.placeholderText
                    }
                    // Rows kept by count: a selection or an edit keeps them, so a row
                    // sees both clicks of a double-click. A list, not a repeater in the
                    // layout: Qt's layouts must not lose a child mid-arrangement.
                    ListView {
                        id: itemList
                        Layout.fillWidth: true
                        // As tall as the box beside it lets it be, asking for
                        // five rows at most: the rest scroll, so the footer's
                        // buttons stay in view at the window's size.
                        Layout.fillHeight: true
                        implicitHeight: Math.min(contentHeight, 5 * 22)
                        clip: true
                        interactive: contentHeight > height
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {
                            policy: itemList.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                        }
                        model: view.itemRows.length
                        delegate: EntryRow {
                            id: itemRow
                            readonly property var modelData: view.itemRows[index] ?? {}
                            required property int index
                            objectName: "paletteItemRow" + index
                            width: ListView.view.width
                            active: modelData.active
                            selected: modelData.selected
                            title: modelData.title
                            titleColor: view.colorOf(modelData.titleColor)
                            laneWidth: modelData.appIcon !== "" ? 44 : 28
                            onPicked: view.detail.selectItem(index)
                            onFlipped: view.detail.toggleItemActive(index)
                            onActivated: view.detail.activateItem(index)
                            lane: [
                                Text {
                                    width: 28
                                    anchors.verticalCenter: parent.verticalCenter
                                    horizontalAlignment: Text.AlignHCenter
                                    text: itemRow.modelData.badgeText
                                    font.pixelSize: 11
                                    font.bold: true
                                    color: view.colorOf(itemRow.modelData.badgeColor)
                                },
                                Image {
                                    visible: itemRow.modelData.appIcon !== ""
                                    x: 28
                                    anchors.verticalCenter: parent.verticalCenter
                                    sourceSize: Qt.size(12, 12)
                                    source: visible ? "image://symbol/icon:" + encodeURIComponent(itemRow.modelData.appIcon) : ""
                                }
                            ]
                        }
                    }
                    footer: [
                        ToolButton {
                            id: addItemButton
                            objectName: "addPaletteItemButton"
                            implicitWidth: 22
                            implicitHeight: 22
                            icon.source: "image://symbol/plus?color=" + encodeURIComponent(view.palette.windowText)
                            display: AbstractButton.IconOnly
                            text: qsTr("Add a command to this palette")
                            Accessible.name: text
                            ToolTip.visible: hovered
                            ToolTip.text: text
                            onClicked: {
                                entries.fill(addItemMenu, view.detail.addItemMenu(), view.addPicked)
                                addItemMenu.popup(addItemButton, 0, addItemButton.height)
                            }
                        },
                        ListFooterButton {
                            glyph: "remove"
                            compact: true
                            helpText: qsTr("Remove selected item")
                            enabled: view.detail.removeItemEnabled
                            onClicked: view.detail.removeSelectedItem()
                        },
                        Item { Layout.fillWidth: true }
                    ]
                }

                // As tall as its boxes, however long the entries beside it.
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: false
                    Layout.preferredWidth: 2
                    Layout.alignment: Qt.AlignTop
                    spacing: 8
                    ReferenceListBox {
                        Layout.fillWidth: true
                        title: qsTr("Contexts")
                        emptyText: qsTr("Active everywhere")
                        rows: view.detail.contexts
                        onSelected: index => view.detail.selectContext(index)
                        onToggled: index => view.detail.toggleContextActive(index)
                        footer: [
                            ContextPickerButton {
                                entries: () => view.detail.contextPickerEntries()
                                onPicked: id => view.detail.attachContext(id)
                            },
                            ListFooterButton {
                                glyph: "remove"
                                compact: true
                                helpText: qsTr("Remove selected context")
                                enabled: view.detail.removeContextEnabled
                                onClicked: view.detail.removeSelectedContext()
                            },
                            Item { Layout.fillWidth: true }
                        ]
                    }
                    ReferenceListBox {
                        Layout.fillWidth: true
                        title: qsTr("Launchers")
                        emptyText: qsTr("No launchers")
                        rows: view.detail.launchers
                        onSelected: index => view.detail.selectLauncher(index)
                        onToggled: index => view.detail.toggleLauncherActive(index)
                        footer: [
                            ToolButton {
                                id: addLauncherButton
                                objectName: "addPaletteLauncherButton"
                                implicitWidth: 22
                                implicitHeight: 22
                                icon.source: "image://symbol/plus?color=" + encodeURIComponent(view.palette.windowText)
                                display: AbstractButton.IconOnly
                                text: qsTr("Add a launcher")
                                Accessible.name: text
                                ToolTip.visible: hovered
                                ToolTip.text: text
                                onClicked: {
                                    entries.fill(launcherMenu, view.detail.launcherMenu,
                                                 row => view.detail.addLauncherEntry(row.kind === "hotkey" ? -1 : row.key))
                                    launcherMenu.popup(addLauncherButton, 0, addLauncherButton.height)
                                }
                            },
                            ListFooterButton {
                                glyph: "remove"
                                compact: true
                                helpText: qsTr("Remove selected launcher")
                                enabled: view.detail.removeLauncherEnabled
                                onClicked: view.detail.removeSelectedLauncher()
                            },
                            Item { Layout.fillWidth: true }
                        ]
                    }
                }
            }

            PaletteDisplayOptions {
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.bottomMargin: 12
                Layout.fillWidth: true
                detail: view.detail
            }

            EntryMenus { id: entries }
            Menu { id: addItemMenu }
            Menu { id: launcherMenu }
        }
    }
    // Made when first asked for, at once, and kept.
    StagedLoader {
        asynchronous: false
        wanted: view.detail.pickerShown
        sourceComponent: LocationPickerWindow {
            detail: view.detail
            hostScreen: view.Window.window ? view.Window.window.screen : Qt.application.screens[0]
        }
    }
    // Made when a sheet first opens, and kept.
    StagedLoader {
        wanted: view.detail.sheet.open
        sourceComponent: MenuSheets {
            detail: view.detail
            forPalette: true
        }
    }

    function addPicked(row) {
        switch (row.kind) {
        case "shortcut": view.detail.addShortcutItem(row.key); break
        case "entry": view.detail.addCommandItem(row.key); break
        }
    }
}
