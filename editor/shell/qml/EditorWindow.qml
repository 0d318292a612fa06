import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The editor window over its EditorViewModel (`editor`): the toolbar, the
// sidebar beside the workspace or an auxiliary pane, the footer, the drop
// target, the import preview, the earlier data's report and the context sheet.
EditorWindowFrame {
    id: window

    required property var editor

    alerts: editor.alerts
    header: EditorToolbar { editor: window.editor }
    // A menu of the bar whose list and `items` are made when it first opens:
    // a hidden menu's list and items cost the window's first frame as much as
    // shown controls (a repeater per item nearly as much). The list is the
    // one the style gives a menu.
    component BarMenu: Menu {
        id: barMenu
        property list<Component> items
        property bool made: false
        contentItem: null
        onAboutToShow: {
            if (made)
                return
            made = true
            // Made inside the popup's own item, the items inside the list,
            // where the list would place them.
            contentItem = list.createObject(contentItem.parent)
            for (let i = 0; i < items.length; ++i)
                addItem(items[i].createObject(contentItem.contentItem))
        }
        Component {
            id: list
            ListView {
                implicitHeight: contentHeight
                model: barMenu.contentModel
                interactive: Window.window
                                ? contentHeight + barMenu.topPadding + barMenu.bottomPadding > Window.window.height
                                : false
                clip: true
                currentIndex: barMenu.currentIndex

                ScrollIndicator.vertical: ScrollIndicator {}
            }
        }
    }
    menuBar: MenuBar {
        BarMenu {
            title: qsTr("Qivra Pro")
            items: [
                Component {
                    MenuItem {
                        text: qsTr("Preferences…")
                        onTriggered: window.editor.showPreferences()
                    }
                },
                // Follows the application's updater when it handed one over.
                Component {
                    MenuItem {
                        text: qsTr("Check for Updates...")
                        enabled: typeof checkForUpdates !== "undefined" && checkForUpdates.canCheckForUpdates
                        onTriggered: checkForUpdates.checkForUpdates()
                    }
                }
            ]
        }
        BarMenu {
            title: qsTr("Edit")
            items: [
                // Deletions since the last save, newest first.
                Component {
                    MenuItem {
                        objectName: "undoMenuItem"
                        text: qsTr("Undo")
                        enabled: window.editor.canUndo
                        onTriggered: window.editor.undo()
                    }
                }
            ]
        }
        BarMenu {
            title: qsTr("Help")
            items: [
                Component {
                    MenuItem {
                        text: qsTr("Export Support Report…")
                        onTriggered: window.editor.exportSupportReport()
                    }
                },
                Component {
                    MenuItem {
                        text: qsTr("Qivra Pro Help")
                        onTriggered: window.editor.openManual()
                    }
                }
            ]
        }
    }

    // The menus' keys, live before a menu was ever opened.
    Shortcut {
        sequence: "Ctrl+,"
        onActivated: window.editor.showPreferences()
    }
    Shortcut {
        sequence: "Ctrl+?"
        onActivated: window.editor.openManual()
    }
    Shortcut {
        sequence: "Ctrl+S"
        onActivated: window.editor.saveAndActivate()
    }
    Shortcut {
        sequence: "Ctrl+N"
        onActivated: window.editor.runItemCommand("create")
    }
    // A text field takes Ctrl+Z for its own text first.
    Shortcut {
        sequence: "Ctrl+Z"
        enabled: window.editor.canUndo
        onActivated: window.editor.undo()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            EditorSidebar {
                editor: window.editor
                anchors.left: parent.left
                anchors.right: sidebarDivider.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
            }
            PaneDivider {
                id: sidebarDivider
                minimum: 180
                preferred: 220
                maximum: 300
            }
            Item {
                objectName: "mainColumn"
                anchors.left: sidebarDivider.right
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                clip: true

                WorkspaceArea {
                    anchors.fill: parent
                    visible: window.editor.displayedAuxSection === ""
                    editor: window.editor
                }
                StagedLoader {
                    objectName: "auxPaneLoader"
                    anchors.fill: parent
                    wanted: window.editor.displayedAuxSection !== ""
                    visible: wanted
                    sourceComponent: AuxPane { editor: window.editor }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: window.palette.mid
        }
        EditorFooterBar {
            Layout.fillWidth: true
            editor: window.editor
        }
    }

    // The resident pointer-help panel, over the window's editing sheets so
    // that it explains their controls too.
    Loader {
        objectName: "residentPanelSlot"
        parent: Overlay.overlay
        z: 100
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: window.menuBar.height + window.header.height + 18
        anchors.rightMargin: 18
        active: window.editor.residentPanelVisible && window.editor.residentPanel !== null
        sourceComponent: ResidentExpertPanel { panel: window.editor.residentPanel }
    }

    DropArea {
        anchors.fill: parent
        onEntered: drag => {
            drag.accepted = drag.hasUrls
            window.editor.dropTargeted = drag.hasUrls
        }
        onExited: window.editor.dropTargeted = false
        onDropped: drop => {
            window.editor.dropTargeted = false
            drop.accepted = window.editor.handleFileDrop(drop.urls)
        }
    }
    StagedLoader {
        anchors.fill: parent
        wanted: window.editor.dropTargeted
        visible: wanted
        sourceComponent: DropOverlay { objectName: "dropOverlay" }
    }

    // The import preview and the earlier data's report, made when first
    // shown.
    StagedLoader {
        wanted: window.editor.showImportPreview
        sourceComponent: ModalSheet {
            objectName: "importPreviewSheet"
            title: qsTr("Import Preview")
            shown: window.editor.showImportPreview
            width: 480 + 2 * padding
            height: 360 + 2 * padding
            onDismissed: window.editor.dismissImportPreview()
            contentItem: ImportPreviewSheet {
                preview: window.editor.importPreview
                onCancelled: window.editor.cancelPendingImport()
                onConfirmed: (turnOn, duplicates) =>
                             window.editor.confirmPendingImport(turnOn, duplicates)
            }
        }
    }
    StagedLoader {
        wanted: window.editor.showLegacyMigrationReport
        sourceComponent: ModalSheet {
            objectName: "legacyMigrationSheet"
            title: qsTr("Legacy Import Report")
            shown: window.editor.showLegacyMigrationReport
            width: 560 + 2 * padding
            height: 360 + 2 * padding
            onDismissed: window.editor.dismissLegacyMigrationReport()
            contentItem: LegacyMigrationReportView {
                report: window.editor.legacyMigrationReport
                onClosed: window.editor.dismissLegacyMigrationReport()
            }
        }
    }
    // The first-run introduction, made when the window first shows it.
    StagedLoader {
        wanted: window.editor.onboarding !== null
        sourceComponent: ModalSheet {
            objectName: "onboardingSheet"
            title: qsTr("Welcome to Qivra Pro")
            shown: window.editor.onboarding !== null && window.editor.onboarding.isPresented
            width: 550 + 2 * padding
            height: 480 + 2 * padding
            onDismissed: window.editor.onboarding.getStarted()
            contentItem: OnboardingView { model: window.editor.onboarding }
        }
    }

    StagedLoader {
        wanted: window.editor.contextSheet.open
        sourceComponent: SheetHost {
            title: qsTr("Context")
            presentation: window.editor.contextSheet
            width: 500 + 2 * padding
            height: 440 + 2 * padding
            Loader {
                objectName: "contextSheetContent"
                anchors.fill: parent
                focus: true
                active: window.editor.contextSheetModel !== null
                sourceComponent: ContextDetailSheet { model: window.editor.contextSheetModel }
            }
        }
    }
}
