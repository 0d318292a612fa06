import QtQuick

// An assistant reply: a procedure (intro and steps) or paragraphs, as wide
// as it is made (at most 560 points in a chat bubble).
Column {
    id: root

    required property var reply
    property var workspace: null

    spacing: 10
    CoachRichText {
        visible: !!root.reply.intro
        width: root.width
        styled: root.reply.intro || ({rich: "", plain: ""})
        workspace: root.workspace
    }
    CoachProceduralStepsView {
        visible: root.reply.steps.length > 0
        width: root.width
        steps: root.reply.steps
        workspace: root.workspace
    }
    Repeater {
        model: root.reply.paragraphs
        CoachRichText {
            required property var modelData
            width: root.width
            styled: modelData
            workspace: root.workspace
        }
    }
}
