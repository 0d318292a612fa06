import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The pane of the displayed auxiliary area: the speech header strip or the
// banner slot, the log's failure banner while the engine holds a coach
// prompt, and the area's content: the activity log, the canvas, the
// coach's workspace, the Speech, Teach and Skills areas, the MCP security view (made
// while it shows), else a placeholder until the area's view is part of the
// editor.
ColumnLayout {
    id: pane

    required property var editor
    readonly property string section: editor.displayedAuxSection
    readonly property var help: editor.auxHelpTarget

    spacing: 0

    // Over the area below: the compact help card opens downwards.
    ToolBar {
        objectName: "speechHeaderStrip"
        visible: pane.section === "speech"
        Layout.fillWidth: true
        implicitHeight: Math.max(16, compactBanner.visible ? compactBanner.implicitHeight + 12 : 0,
                                 compactPanel.item ? 66 : 0)
        z: 2
        CoachRadarBanner {
            id: compactBanner
            objectName: "compactRadarBanner"
            x: 6
            y: 6
            width: Math.min(420, parent.width - 12 - (compactPanel.item ? 62 : 0))
            visible: pane.section === "speech" && present
            guidance: pane.editor.guidance
            model: pane.editor.guidance.compactBanner
        }
        Loader {
            id: compactPanel
            objectName: "speechResidentPanel"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 8
            anchors.rightMargin: 12
            active: pane.section === "speech" && pane.editor.showGuideSigns && pane.editor.residentPanel !== null
            sourceComponent: ResidentExpertPanel {
                panel: pane.editor.residentPanel
                compact: true
            }
        }
    }
    CoachRadarBanner {
        objectName: "radarBannerSlot"
        visible: pane.section !== "speech" && present
        Layout.fillWidth: true
        Layout.margins: visible ? 10 : 0
        guidance: pane.editor.guidance
        model: pane.editor.guidance.areaBanner
    }
    Pane {
        objectName: "failureBanner"
        visible: pane.section === "log" && pane.editor.pendingCoachPrompt !== ""
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.topMargin: 8
        padding: 10
        background: Rectangle {
            radius: 8
            color: Qt.rgba(1.0, 0.58, 0.0, 0.08)
        }
        RowLayout {
            anchors.fill: parent
            spacing: 12
            Image {
                sourceSize: Qt.size(18, 18)
                source: "image://symbol/exclamationmark.triangle.fill?color=" + encodeURIComponent("#e66100")
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    text: qsTr("A shortcut failed to run.")
                    font.weight: Font.DemiBold
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("Review the log below, then ask the coach for help fixing it.")
                    font.pixelSize: 11
                    color: pane.palette.placeholderText
                    wrapMode: Text.Wrap
                }
            }
            Button {
                objectName: "failureBannerAskCoach"
                text: qsTr("Ask Coach")
                Accessible.name: qsTr("Ask Coach")
                highlighted: true
                onClicked: pane.editor.askCoachAboutFailure()
            }
            Button {
                objectName: "failureBannerDismiss"
                text: qsTr("Dismiss")
                Accessible.name: qsTr("Dismiss")
                flat: true
                onClicked: pane.editor.dismissFailureBanner()
            }
        }
    }
    Item {
        objectName: pane.help.identifier || ""
        Layout.fillWidth: true
        Layout.fillHeight: true
        PointerHelp {
            editor: pane.editor
            identifier: pane.help.identifier || ""
        }
        LogView {
            anchors.fill: parent
            visible: pane.section === "log"
            log: pane.editor.logView
        }
        Loader {
            objectName: "canvasArea"
            anchors.fill: parent
            active: pane.section === "canvas"
            sourceComponent: CanvasView { model: pane.editor.guidance.canvasView }
        }
        // The AI Coach area: the embedded canvas beside the coach library's
        // workspace over the window's coach workspace model.
        AICoachView {
            anchors.fill: parent
            visible: pane.section === "coach" && typeof coachWorkspace !== "undefined" && coachWorkspace !== null
            model: pane.editor.guidance.coachPane
            Loader {
                objectName: "coachWorkspaceSlot"
                anchors.fill: parent
                active: pane.section === "coach" && typeof coachWorkspace !== "undefined" && coachWorkspace !== null
                Component.onCompleted: if (typeof coachWorkspaceView !== "undefined")
                                           setSource(coachWorkspaceView, {"workspace": Qt.binding(() => coachWorkspace)})
            }
        }
        StagedLoader {
            objectName: "speechArea"
            anchors.fill: parent
            visible: pane.section === "speech"
            wanted: pane.section === "speech" && pane.editor.speech !== null
            sourceComponent: SpeechView { model: pane.editor.speech }
        }
        Loader {
            anchors.fill: parent
            active: pane.section === "teach" && pane.editor.teach !== null
            sourceComponent: TeachView { teach: pane.editor.teach }
        }
        StagedLoader {
            objectName: "skillsArea"
            anchors.fill: parent
            visible: pane.section === "skills"
            wanted: pane.section === "skills" && pane.editor.skills !== null
            sourceComponent: SkillsView { skills: pane.editor.skills }
        }
        Loader {
            anchors.fill: parent
            active: pane.section === "security" && pane.editor.securityView !== null
            sourceComponent: SecurityView {
                security: pane.editor.securityView
            }
        }
        EmptyState {
            visible: pane.section !== "canvas" && pane.section !== "log"
                     && !(pane.section === "coach" && typeof coachWorkspace !== "undefined" && coachWorkspace !== null)
                     && !(pane.section === "speech" && pane.editor.speech !== null)
                     && !(pane.section === "teach" && pane.editor.teach !== null)
                     && !(pane.section === "skills" && pane.editor.skills !== null)
                     && !(pane.section === "security" && pane.editor.securityView !== null)
            anchors.centerIn: parent
            symbol: ({"log": "list.bullet.rectangle", "coach": "sparkles", "speech": "waveform.circle",
                      "teach": "figure.walk.motion", "skills": "puzzlepiece.extension.fill",
                      "canvas": "paintbrush.pointed",
                      "security": "shield.checkered"})[pane.section] || "tray.full"
            title: pane.help.title || ""
            message: (pane.help.summary || "") + "\n" + qsTr("This area is not available yet.")
        }
    }
}
