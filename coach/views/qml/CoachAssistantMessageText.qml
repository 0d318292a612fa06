import QtQuick

// An assistant reply: a procedure (intro and steps) or paragraphs, as wide
// as it is made (at most 560 points in a chat bubble). Only the parts the
// reply has are made.
Column {
    id: root

    required property var reply
    property var workspace: null

    readonly property bool procedure: reply.steps.length > 0

    spacing: 10
    Repeater {
        model: root.procedure ? (root.reply.intro ? [root.reply.intro] : []) : root.reply.paragraphs
        CoachRichText {
            required property var modelData
            width: root.width
            styled: modelData
            workspace: root.workspace
        }
    }
    Loader {
        active: root.procedure
        visible: active
        width: root.width
        sourceComponent: CoachProceduralStepsView {
            steps: root.reply.steps
            workspace: root.workspace
        }
    }
}
