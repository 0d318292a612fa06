import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sheet that adds a keyboard launcher, over a HotkeyTriggerSheetModel
// (`model`): the guide card while the guide builds this shortcut, the
// hotkey form, and the guide's recommendation.
HotkeyTriggerSheetChrome {
    id: sheet

    property var model: null

    title: qsTr("Trigger: Keyboard Event")
    footerHelp: qsTr("This trigger fires when the key combination is pressed.")
    primaryButtonTitle: qsTr("Add")
    primaryDisabled: !(model && model.addEnabled)
    onPrimary: model.add()
    onCancel: model.cancel()
    onHelp: model.openHelp()

    ColumnLayout {
        objectName: "guideCard"
        visible: sheet.model && sheet.model.guideVisible
        Layout.fillWidth: true
        spacing: 10
        GuideStepBadge {
            Layout.fillWidth: true
            badge: sheet.model ? sheet.model.guideBadge : ({})
        }
        GuideRouteCard {
            Layout.fillWidth: true
            title: sheet.model ? sheet.model.guideRouteTitle : ""
            segments: sheet.model ? sheet.model.guideRouteSegments : []
            prompt: sheet.model ? sheet.model.guideRoutePrompt : ""
        }
        Label {
            Layout.fillWidth: true
            text: sheet.model ? sheet.model.guideHeadline : ""
            font.bold: true
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: sheet.model ? sheet.model.guideText : ""
            wrapMode: Text.Wrap
            color: sheet.palette.placeholderText
        }
    }
    HotkeyTriggerForm {
        Layout.fillWidth: true
        form: sheet.model.form
    }
    Label {
        objectName: "hotkeyConflict"
        Layout.fillWidth: true
        visible: text !== ""
        text: sheet.model ? sheet.model.conflictText : ""
        textFormat: Text.PlainText
        color: sheet.palette.placeholderText
        wrapMode: Text.Wrap
        Accessible.name: text
    }
    ColumnLayout {
        objectName: "recommendation"
        visible: sheet.model && sheet.model.recommendedHotkey !== ""
        Layout.fillWidth: true
        spacing: 8
        RowLayout {
            spacing: 8
            Label {
                text: qsTr("Recommended:")
                font.pixelSize: 11
                font.bold: true
                color: sheet.palette.placeholderText
            }
            Label {
                text: sheet.model ? sheet.model.recommendedHotkey : ""
                textFormat: Text.PlainText
                font.family: "monospace"
                font.bold: true
                leftPadding: 10
                rightPadding: 10
                topPadding: 4
                bottomPadding: 4
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(sheet.palette.highlight.r, sheet.palette.highlight.g, sheet.palette.highlight.b, 0.12)
                }
            }
            Button {
                objectName: "useRecommendation"
                text: qsTr("Use Recommendation")
                Accessible.name: text
                enabled: sheet.model ? sheet.model.recommendationUsable : false
                onClicked: sheet.model.applyRecommendation()
                GuideSpotlight {
                    active: sheet.model ? sheet.model.spotlight : false
                    cornerRadius: 8
                }
            }
        }
        Label {
            visible: text !== ""
            Layout.fillWidth: true
            text: sheet.model ? sheet.model.mnemonicHint : ""
            font.pixelSize: 11
            color: sheet.palette.placeholderText
            wrapMode: Text.Wrap
        }
    }
}
