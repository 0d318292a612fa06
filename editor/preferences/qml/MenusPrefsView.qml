import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Menus pane over a MenusPrefsModel (`model`).
ColumnLayout {
    id: page

    required property var model

    spacing: 12
    Item { implicitHeight: 12 }
    PrefsHeading {
        Layout.leftMargin: 24
        text: qsTr("Menu default parameters")
    }
    GroupBox {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.fillWidth: true
        RowLayout {
            spacing: 40
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 6
                PrefsHeading { level: 2; text: qsTr("Menu Display") }
                PrefsToggle {
                    objectName: "menuInBar"
                    text: qsTr("Display in the tray")
                    checked: page.model.values.menuInBar
                    onToggled: page.model.setDisplayedInBar(checked)
                }
                PrefsToggle {
                    text: qsTr("Display icon")
                    enabled: page.model.values.menuInBar
                    checked: page.model.values.menuImageInBar
                    onToggled: page.model.setFlag("menuImageInBar", checked)
                }
                PrefsToggle {
                    text: qsTr("Display name")
                    enabled: page.model.values.menuInBar
                    checked: page.model.values.menuNameInBar
                    onToggled: page.model.setFlag("menuNameInBar", checked)
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 6
                PrefsHeading { level: 2; text: qsTr("Menu Item Display") }
                PrefsToggle {
                    text: qsTr("Show icons")
                    checked: page.model.values.menuShowImage
                    onToggled: page.model.setFlag("menuShowImage", checked)
                }
                PrefsToggle {
                    text: qsTr("Show hotkeys")
                    checked: page.model.values.menuShowCombo
                    onToggled: page.model.setFlag("menuShowCombo", checked)
                }
            }
        }
    }
    Item { Layout.fillHeight: true }
}
