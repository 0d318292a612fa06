import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The General pane over a GeneralPrefsModel (`model`).
ColumnLayout {
    id: page

    required property var model
    // The support-report button, placed last (none: nothing there).
    property Component supportReportButton: null
    signal checkNow()

    spacing: 12

    Item { implicitHeight: 12 }
    ColumnLayout {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.fillWidth: true
        spacing: 12

        PrefsToggle {
            objectName: "launchAtStartup"
            text: qsTr("Launch Qivra at startup")
            help: qsTr("Automatically start Qivra when you log in.")
            checked: page.model.values.launchAtStartup
            onToggled: page.model.setLaunchAtStartup(checked)
        }
        PrefsToggle {
            text: qsTr("Open editor window at startup")
            help: qsTr("When Qivra launches, bring the editor forward right away instead of waiting in the tray.")
            checked: page.model.openEditorAtLaunch
            onToggled: page.model.openEditorAtLaunch = checked
        }
        PrefsToggle {
            objectName: "checkForUpdates"
            text: qsTr("Check for updates automatically")
            help: qsTr("Qivra Pro does not update itself on Linux; new versions come with your package or build.")
            checked: page.model.values.checkForUpdates
            enabled: false
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("Qivra Pro does not update itself on Linux; new versions come with your package or build.")
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: page.palette.placeholderText
        }
        RowLayout {
            Button {
                text: qsTr("Check Now")
                Accessible.name: qsTr("Check Now")
                Accessible.description: qsTr("Say how this copy was installed and how to update it")
                onClicked: page.checkNow()
            }
            Item { Layout.fillWidth: true }
        }
        PrefsToggle {
            text: qsTr("Don't animate editing window")
            help: qsTr("When enabled, editing panels appear and disappear instantly instead of animating from the shortcut being edited.")
            checked: page.model.values.dontAnimateWindow
            onToggled: page.model.setFlag("dontAnimateWindow", checked)
        }
        PrefsToggle {
            text: qsTr("Show floating help popups in the editor")
            help: qsTr("When enabled, hovering over controls shows contextual coaching popups. Disable this if you find them distracting.")
            checked: page.model.showGuideSigns
            onToggled: page.model.showGuideSigns = checked
        }
        MenuSeparator { Layout.fillWidth: true }
        ColumnLayout {
            spacing: 8
            PrefsHeading { text: qsTr("Sound") }
            PrefsToggle {
                text: qsTr("Enable sound effects")
                checked: page.model.values.soundEnabled
                onToggled: page.model.setFlag("soundEnabled", checked)
            }
            PrefsToggle {
                objectName: "soundFeedback"
                text: qsTr("Play a ‘Tink’ sound when a shortcut runs")
                help: qsTr("Optional confirmation sound. This is separate from your desktop’s alert sound.")
                checked: page.model.values.soundFeedback
                enabled: page.model.values.soundEnabled
                onToggled: page.model.setFlag("soundFeedback", checked)
            }
        }
        MenuSeparator { Layout.fillWidth: true }
        ColumnLayout {
            spacing: 8
            PrefsHeading { text: qsTr("Report") }
            PrefsToggle {
                text: qsTr("Bring Activity Log to the front after each shortcut (debugging)")
                help: qsTr("Leave this off for everyday use. Activity is still logged without interrupting the app you’re working in.")
                checked: page.model.values.reportEachItem
                onToggled: page.model.setFlag("reportEachItem", checked)
            }
            RowLayout {
                Label { text: qsTr("Number of days to save the report entries:") }
                PrefsNumberField {
                    objectName: "daysSaveReport"
                    Layout.preferredWidth: 60
                    placeholderText: "0"
                    value: page.model.daysText
                    Accessible.name: qsTr("Number of days to save the report entries")
                    onCommit: text => page.model.commitDays(text)
                }
                Label {
                    text: qsTr("(0 to save all)")
                    font.pixelSize: 11
                    color: page.palette.placeholderText
                }
            }
        }
        MenuSeparator { Layout.fillWidth: true }
        Label {
            Layout.fillWidth: true
            text: qsTr("On Linux, Qivra Pro shows in the taskbar while one of its windows is open; the tray icon stays.")
            wrapMode: Text.WordWrap
        }
        MenuSeparator { Layout.fillWidth: true }
        // The support-report button's place.
        Loader {
            objectName: "supportReportSlot"
            sourceComponent: page.supportReportButton
        }
    }
    Item { Layout.fillHeight: true }
}
