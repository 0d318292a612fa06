import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Qivra/Editor"

// The shared editor components in their states, for the screenshot test.
// Context: `alerts` (AlertModel), `sheet` (SheetPresentation), `browser`
// (BrowsePanels).
EditorWindowFrame {
    id: window
    alerts: alertModel
    visible: true

    ScrollView {
        anchors.fill: parent
        anchors.margins: 20
        ColumnLayout {
            width: 560
            spacing: 14

            FormSection {
                title: "List footer buttons"
                Layout.fillWidth: true
                RowLayout {
                    spacing: 12
                    ListFooterButton { glyph: "add" }
                    ListFooterButton { glyph: "remove" }
                    ListFooterButton { glyph: "remove"; enabled: false }
                    ListFooterButton { glyph: "add"; compact: true }
                    ListFooterButton { glyph: "remove"; compact: true; enabled: false }
                }
            }
            FormSection {
                title: "Rows"
                Layout.fillWidth: true
                EditorPicker {
                    Layout.fillWidth: true
                    label: "Command:"
                    options: [{text: "Type custom text", value: 1}, {text: "Type file contents", value: 3}]
                    selection: 3
                }
                EditorPicker {
                    Layout.fillWidth: true
                    label: "Unknown:"
                    options: [{text: "Type custom text", value: 1}]
                    selection: 9
                }
                BorderedTextEditor {
                    Layout.fillWidth: true
                    minHeight: 60
                    text: "Hello from the bordered text box."
                }
                AppBrowseRow { Layout.fillWidth: true; label: "Application:"; browser: browserPanels }
                AppBrowseRow {
                    Layout.fillWidth: true
                    label: "Application:"
                    browser: browserPanels
                    path: "/usr/share/applications/org.gnome.Calculator.desktop"
                }
                FileBrowseRow { Layout.fillWidth: true; label: "File:"; browser: browserPanels }
                FileBrowseRow {
                    Layout.fillWidth: true
                    label: "File:"
                    browser: browserPanels
                    path: "/home/me/notes.v2.txt"
                }
                FolderBrowseRow {
                    Layout.fillWidth: true
                    label: "Folder:"
                    browser: browserPanels
                    path: "/home/me/photos.2024"
                }
            }
            Disclosure {
                title: "Disclosure, expanded"
                expanded: true
                Layout.fillWidth: true
                Label { text: "Content shown while expanded." }
            }
            EmptyState {
                Layout.fillWidth: true
                symbol: "tray.full"
                title: "No Shortcuts"
                message: "Press + to create your first shortcut."
            }
        }
    }

    SheetHost {
        presentation: sheetPresentation
        width: 360
        height: 160
        ColumnLayout {
            anchors.fill: parent
            CommandSectionHeader { title: "Editing sheet"; Layout.fillWidth: true }
            Label { text: "Item: " + sheetPresentation.item }
        }
    }
}
