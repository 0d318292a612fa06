import QtQuick
import QtQuick.Layouts

// An assistant reply: a procedure (intro and steps) or paragraphs, at most
// 560 points wide.
ColumnLayout {
    id: root

    required property var reply
    property var workspace: null

    spacing: 10
    Layout.maximumWidth: 560
    CoachRichText {
        visible: !!reply.intro
        styled: reply.intro || ({rich: "", plain: ""})
        workspace: root.workspace
        Layout.fillWidth: true
    }
    CoachProceduralStepsView {
        visible: reply.steps.length > 0
        steps: reply.steps
        workspace: root.workspace
        Layout.fillWidth: true
    }
    Repeater {
        model: reply.paragraphs
        CoachRichText {
            required property var modelData
            styled: modelData
            workspace: root.workspace
            Layout.fillWidth: true
        }
    }
}
