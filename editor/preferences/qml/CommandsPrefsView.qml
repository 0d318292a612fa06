import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Commands pane: how commands are named, over a PrefsPaneModel.
ColumnLayout {
    id: page

    required property var model

    spacing: 12
    Item { implicitHeight: 12 }
    PrefsToggle {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        text: qsTr("Suggest name when commands are created")
        help: qsTr("Automatically generate a descriptive name for new commands based on their type and parameters.")
        checked: page.model.values.suggestNameNew
        onToggled: page.model.setFlag("suggestNameNew", checked)
    }
    PrefsToggle {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        text: qsTr("Suggest name when command parameters are modified")
        help: qsTr("Update the command name automatically when you change its parameters.")
        checked: page.model.values.suggestNameModified
        onToggled: page.model.setFlag("suggestNameModified", checked)
    }
    Item { Layout.fillHeight: true }
}
