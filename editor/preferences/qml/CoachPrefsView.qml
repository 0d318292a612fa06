import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The AI Coach pane over a CoachPrefsModel (`model`): the coach library's
// provider form, then the Zov Eziva groups and the reference manuals.
ColumnLayout {
    id: page

    required property var model

    spacing: 20
    Loader {
        objectName: "coachSettingsForm"
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.topMargin: 12
        Layout.preferredHeight: item ? item.contentHeight : 0
        Component.onCompleted: setSource("qrc:/Tovira/Coach/CoachSettingsView.qml",
                                         {"settings": page.model.settings, "embedInPreferences": true})
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: page.palette.mid }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.topMargin: 24
        Layout.bottomMargin: 24
        spacing: 20
        ZovEzivaPrefsSection { Layout.fillWidth: true; model: page.model.zovEziva }
        ZovEzivaAgentPrefsSection { Layout.fillWidth: true; model: page.model.zovEziva }
        ReferenceManualsView { Layout.fillWidth: true; model: page.model.manuals }
    }
}
