import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The editor of one menu over a MenuDetailViewModel (`detail`): the image
// and name, the entries, contexts and launchers, the display options, and
// the sheets.
ColumnLayout {
    id: view

    required property var detail
    // The entries' rows, read once per change for all rows.
    readonly property var itemRows: detail.items

    spacing: 12

    function colorOf(name) {
        return ({ accent: view.palette.highlight, orange: "darkorange", blue: "royalblue",
                  green: "green", red: "red", secondary: view.palette.placeholderText,
                  primary: view.palette.text })[name] || view.palette.text
    }

    Connections {
        target: view.detail
        function onFocusNameRequested() { nameField.forceActiveFocus() }
    }

    RowLayout {
        Layout.margins: 12
        Layout.bottomMargin: 4
        spacing: 12
        AbstractButton {
            id: imageButton
            implicitWidth: 40
            implicitHeight: 40
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Choose an image for this menu")
            Accessible.name: qsTr("Choose an image for this menu")
            onClicked: view.detail.chooseImage()
            contentItem: Image {
                fillMode: view.detail.imageUrl !== "" ? Image.PreserveAspectFit : Image.Stretch
                sourceSize: Qt.size(40, 40)
                source: view.detail.imageUrl !== "" ? view.detail.imageUrl
                        : "image://symbol/" + view.detail.previewSymbol + "?color="
                          + encodeURIComponent(view.detail.isMainMenu ? "green" : view.palette.highlight)
            }
            background: Item {}
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: {
                    imageMenu.wanted = true
                    imageMenu.item.popup()
                }
            }
            // Made on its first opening, at once.
            StagedLoader {
                id: imageMenu
                asynchronous: false
                sourceComponent: Menu {
                    MenuItem {
                        text: qsTr("Choose Image…")
                        onTriggered: view.detail.chooseImage()
                    }
                    MenuItem {
                        text: qsTr("Remove Image")
                        visible: view.detail.hasImage
                        height: visible ? implicitHeight : 0
                        onTriggered: view.detail.removeImage()
                    }
                }
            }
        }
        ColumnLayout {
            spacing: 2
            RowLayout {
                Text { text: qsTr("Name:"); color: view.palette.windowText }
                TextField {
                    id: nameField
                    objectName: "menuNameField"
                    Layout.preferredWidth: 260
                    placeholderText: qsTr("Menu name")
                    Accessible.name: qsTr("Menu name")
                    text: view.detail.name
                    onTextEdited: view.detail.name = text
                }
            }
            Text {
                visible: view.detail.isMainMenu
                // Laid out only where it shows: the main menu is one of many.
                text: visible ? qsTr("Primary menu - always in the tray. Quit is auto-appended.") : ""
                font.pixelSize: 10
                color: view.palette.placeholderText
            }
        }
        Item { Layout.fillWidth: true }
    }

    // The entries, contexts, launchers and display options: made between
    // frames once a menu is shown, so the tab's first frame holds the table
    // and the menu's name.
    StagedLoader {
        objectName: "menuDetailBody"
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
                    title: qsTr("Menu Items")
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
                        text: qsTr("No items - add shortcuts")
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
                        currentIndex: view.detail.selectedItem
                        model: view.itemRows.length
                        delegate: EntryRow {
                            id: itemRow
                            readonly property var modelData: view.itemRows[index] ?? {}
                            required property int index
                            width: ListView.view.width
                            active: modelData.active
                            selected: modelData.selected
                            title: modelData.title
                            titleColor: view.colorOf(modelData.titleColor)
                            italic: modelData.italic
                            laneWidth: 28
                            Accessible.description: modelData.help
                            onPicked: view.detail.selectItem(index)
                            onFlipped: view.detail.toggleItemActive(index)
                            onActivated: view.detail.editItemCommand(index)
                            onMenuRequested: {
                                const index = itemRow.index
                                entries.fill(rowMenu, view.detail.itemMenu(index).map(title => title === "-" ? { kind: "divider" } : { kind: "entry", title: title }),
                                             picked => view.detail.runItemMenu(index, picked.title))
                                rowMenu.popup()
                            }
                            HoverHandler {
                                onHoveredChanged: if (hovered) rowHelp.show(itemRow.modelData.help, 800)
                                                  else rowHelp.hide()
                            }
                            lane: [
                                Text {
                                    anchors.centerIn: parent
                                    visible: itemRow.modelData.badgeText !== ""
                                    text: itemRow.modelData.badgeText
                                    font.pixelSize: 11
                                    font.bold: itemRow.modelData.badgeText !== "─"
                                    color: view.colorOf(itemRow.modelData.badgeColor)
                                },
                                Image {
                                    anchors.centerIn: parent
                                    visible: itemRow.modelData.badgeSymbol !== ""
                                    sourceSize: Qt.size(10, 10)
                                    source: itemRow.modelData.badgeSymbol === "" ? ""
                                            : "image://symbol/" + itemRow.modelData.badgeSymbol + "?color=green"
                                }
                            ]
                        }
                    }
                    footer: [
                        ToolButton {
                            id: addItemButton
                            objectName: "addMenuItemButton"
                            implicitWidth: 22
                            implicitHeight: 22
                            icon.source: "image://symbol/plus?color=" + encodeURIComponent(view.palette.windowText)
                            display: AbstractButton.IconOnly
                            text: qsTr("Add a menu item")
                            Accessible.name: qsTr("Add a menu item")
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
                        Item { Layout.fillWidth: true },
                        MoveButton {
                            symbol: "chevron.up"
                            helpText: qsTr("Move up")
                            enabled: view.detail.moveUpEnabled
                            onClicked: view.detail.moveSelectedItem(-1)
                        },
                        MoveButton {
                            symbol: "chevron.down"
                            helpText: qsTr("Move down")
                            enabled: view.detail.moveDownEnabled
                            onClicked: view.detail.moveSelectedItem(1)
                        }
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
                                onPicked: id => view.detail.addMenuContext(id)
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
                                objectName: "addLauncherButton"
                                implicitWidth: 22
                                implicitHeight: 22
                                icon.source: "image://symbol/plus?color=" + encodeURIComponent(view.palette.windowText)
                                display: AbstractButton.IconOnly
                                text: qsTr("Add a launcher")
                                Accessible.name: qsTr("Add a launcher")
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

            MenuDisplayOptions {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 12
                detail: view.detail
            }

            EntryMenus { id: entries }
            Menu { id: rowMenu }
            Menu { id: addItemMenu }
            Menu { id: launcherMenu }
            // One hover help for every row of the entries.
            ToolTip { id: rowHelp }
        }
    }
    // Made when a sheet first opens, and kept.
    StagedLoader {
        wanted: view.detail.sheet.open
        sourceComponent: MenuSheets { detail: view.detail }
    }

    function addPicked(row) {
        switch (row.kind) {
        case "builtIn": view.detail.addBuiltInItem(row.key); break
        case "separator": view.detail.addSeparatorItem(); break
        case "shortcut": view.detail.addShortcutItem(row.key); break
        case "submenuRef": view.detail.addSubmenuItem(row.key); break
        case "entry": view.detail.addCommandItem(row.key); break
        }
    }
}
