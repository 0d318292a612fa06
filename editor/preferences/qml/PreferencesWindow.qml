import QtQuick
import QtQuick.Controls

// The Preferences window over a PreferencesViewModel (`prefs`): the top
// tab bar, the sub-tab bar of General and Speech, the pane in a scrolling
// area and the footer. `filePanels` is the QuickFilePanels backend the
// window shows file panels for (else null).
ApplicationWindow {
    id: window

    required property var prefs
    property var filePanels: null
    // Where the General page puts the support-report button.
    property Component supportReportButton: prefs.supportReport ? supportReportComponent : null

    title: qsTr("Preferences")
    width: 600
    height: 650
    minimumWidth: 600
    minimumHeight: 500

    // Anchored rather than laid out: the window's first frame holds these.
    // Their widths follow the window's own, which is known before it shows
    // (its content area is sized only then), so their texts are laid out
    // once, at the width they show with.
    PrefsTabBar {
        id: tabBar
        anchors.top: parent.top
        width: window.width
        height: 56
        tabs: window.prefs.primaryTabs
        selected: window.prefs.primaryTab
        onChosen: index => window.prefs.choosePrimaryTab(index)
    }
    Rectangle {
        id: tabRule
        anchors.top: tabBar.bottom
        width: parent.width
        height: 1
        color: window.palette.mid
    }
    PrefsSubTabBar {
        id: subTabBar
        anchors.top: tabRule.bottom
        width: window.width
        height: visible ? implicitHeight + 1 : 0
        visible: window.prefs.segments.length > 0
        segments: window.prefs.segments
        marked: window.prefs.markedSegment
        onChosen: index => window.prefs.chooseSegment(index)

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: window.palette.mid
        }
    }
    // Whether the window has put its first frame on screen: set on the
    // event loop's next turn, so that nothing of the pane is made while
    // that frame is still being put out.
    property bool shown: false
    onFrameSwapped: if (!shown) Qt.callLater(() => window.shown = true)

    // The pane and its scrolling area are made between frames once the
    // window's first frame, the bars alone, is on screen; the pane follows
    // as soon as it is made. Later switches of the pane are immediate.
    StagedLoader {
        objectName: "prefsPaneStage"
        anchors.top: subTabBar.bottom
        anchors.bottom: footerRule.top
        width: parent.width
        wanted: window.shown
        sourceComponent: ScrollView {
            id: scroll
            objectName: "prefsScroll"
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AsNeeded

            Loader {
                objectName: "prefsPane"
                width: scroll.availableWidth
                sourceComponent: {
                    switch (window.prefs.pane) {
                    case "general": return generalPane
                    case "commands": return commandsPane
                    case "shortcuts": return shortcutsPane
                    case "menus": return menusPane
                    case "palettes": return palettesPane
                    case "about": return aboutPane
                    case "permissions": return window.prefs.permissions ? permissionsPane : standInPane
                    case "speech": return window.prefs.speech ? speechPane : standInPane
                    case "audio": return window.prefs.audio ? audioPane : standInPane
                    case "coach": return window.prefs.coach ? coachPane : standInPane
                    default: return standInPane
                    }
                }
            }
        }
    }
    Rectangle {
        id: footerRule
        anchors.bottom: footer.top
        width: parent.width
        height: 1
        color: window.palette.mid
    }
    PrefsFooterBar {
        id: footer
        anchors.bottom: parent.bottom
        width: window.width
        appVersionLabel: window.prefs.appVersionLabel
        onHelp: window.prefs.openHelp()
    }

    Component {
        id: generalPane
        GeneralPrefsView {
            model: window.prefs.general
            onCheckNow: window.prefs.checkForUpdates()
            supportReportButton: window.supportReportButton
        }
    }
    Component { id: commandsPane; CommandsPrefsView { model: window.prefs.commands } }
    Component { id: shortcutsPane; ShortcutsPrefsView { model: window.prefs.shortcuts } }
    Component { id: menusPane; MenusPrefsView { model: window.prefs.menus } }
    Component { id: palettesPane; PalettesPrefsView { model: window.prefs.palettes } }
    Component {
        id: aboutPane
        AboutView {
            version: window.prefs.aboutVersion
            homePage: window.prefs.homePage
            onOpenPage: window.prefs.openHomePage()
        }
    }
    Component {
        id: permissionsPane
        PermissionsPrefsView {
            model: window.prefs.permissions
            diagnostics: window.prefs.diagnostics
            security: window.prefs.security
        }
    }
    Component { id: speechPane; SpeechSoundPrefsView { model: window.prefs.speech } }
    Component { id: audioPane; AudioPrefsView { model: window.prefs.audio } }
    Component { id: coachPane; CoachPrefsView { model: window.prefs.coach } }
    Component { id: standInPane; PrefsStandInPane { title: window.prefs.paneTitle } }

    Component {
        id: supportReportComponent
        SupportReportExportButton { model: window.prefs.supportReport }
    }

    // Made when the first alert shows.
    StagedLoader {
        wanted: window.prefs.alerts.visible
        sourceComponent: AlertDialog { model: window.prefs.alerts }
    }
    FilePanelHost { panels: window.filePanels }
}
