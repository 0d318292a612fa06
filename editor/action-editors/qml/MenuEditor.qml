import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The form of a menu command ("MenuShortcut"): a menu item of an
// application's menu bar to click, or a menu to pop up at the pointer.
CommandForm {
    id: form

    property var browser: typeof browserPanels !== "undefined" ? browserPanels : null

    CommandSectionHeader {
        Layout.fillWidth: true
        title: qsTr("Menu Item Command")
    }
    EditorPicker {
        objectName: "commandPicker"
        Layout.fillWidth: true
        label: qsTr("Command:")
        help: qsTr("Click a specific menu item or display a menu/submenu as a floating popup.")
        options: form.view.options
        selection: form.view.picked
        onPicked: value => form.model.pick(value)
    }
    FormTextField {
        objectName: "applicationRow"
        Layout.fillWidth: true
        model: form.model
        label: qsTr("Application:")
        key: "applicationPath"
        placeholder: qsTr("(frontmost app)")
        help: qsTr("Leave blank to use the frontmost application's menu bar.")
        Button {
            text: qsTr("Browse…")
            enabled: form.browser !== null
            Accessible.name: qsTr("Browse for the application")
            onClicked: form.browser.chooseApplication((path, name) => form.model.setString("applicationPath", path))
        }
    }
    FormCaption {
        visible: form.shows("menuPath")
        text: form.shows("displayOnly") ? qsTr("Menu to show (one name per line, or File > Export):")
                                        : qsTr("Menu path (one name per line, or File > Save…):")
    }
    BorderedTextEditor {
        objectName: "menuPathBox"
        visible: form.shows("menuPath")
        Layout.fillWidth: true
        minHeight: 80
        font.family: "monospace"
        accessibleName: qsTr("Menu path")
        text: form.model ? (form.model.revision, form.model.stringValue("menuPath", "")) : ""
        onEdited: text => form.model.setString("menuPath", text)
    }
    FormCaption {
        objectName: "commandHelp"
        visible: text !== ""
        text: form.view.help
    }
    EditorPicker {
        objectName: "matchPicker"
        visible: form.shows("matchType")
        Layout.fillWidth: true
        label: qsTr("Match by:")
        help: qsTr("How to find the menu item. 'Exact name' is the most reliable.")
        options: [{text: qsTr("Exact name"), value: 2}, {text: qsTr("Name contains"), value: 3},
                  {text: qsTr("Name starts with"), value: 4}, {text: qsTr("Name ends with"), value: 5},
                  {text: qsTr("Index (position)"), value: 0}, {text: qsTr("Index from end"), value: 1}]
        selection: form.model ? (form.model.revision, form.model.intValue("matchType", 2)) : 2
        onPicked: value => form.model.setInt("matchType", value)
    }
    FormToggle {
        objectName: "displayOnlyToggle"
        visible: form.shows("displayOnly")
        model: form.model
        key: "displayOnly"
        fallback: true
        text: qsTr("Only display menu (don't click)")
        help: qsTr("Show the menu but don't automatically select any item.")
    }
    Item { Layout.fillHeight: true }
}
