import QtQuick

// One chat row: a lesson, a card, an assistant reply or the user's text, on
// the role's side with its avatar, and the message's time below it. Plain
// items placed by hand, not layouts: a row's text is laid out once at its
// final width, and the first frame of a long chat pays for no relayouts.
Item {
    id: bubble

    required property var workspace
    required property int index
    required property string messageId
    required property string contentKind
    required property bool leading
    required property string avatar
    required property var reply
    required property string plainText
    required property string richText
    required property var lesson
    required property var card
    required property string time

    // The avatar's lane (system messages have none) and the content's
    // widest: 580, less the lane on narrow rows.
    readonly property real lane: avatar !== "" ? 32 : 0
    readonly property real contentMax: Math.max(0, Math.min(580, width - lane))

    implicitHeight: Math.max(avatarMark.visible ? avatarMark.height : 0, content.height + 4 + timeText.height)
    Accessible.role: Accessible.ListItem
    Accessible.name: plainText

    Rectangle {
        id: avatarMark
        visible: bubble.avatar !== ""
        x: bubble.leading ? 0 : bubble.width - width
        width: 24; height: 24; radius: 12
        color: bubble.avatar === "user" ? "#1c71d8" : Qt.rgba(0.11, 0.44, 0.85, 0.12)
        CoachSymbol {
            anchors.centerIn: parent
            name: bubble.avatar === "user" ? "person.fill" : "sparkles"
            tint: bubble.avatar === "user" ? "white" : "#1c71d8"
            size: 14
        }
    }
    Loader {
        id: content
        // Text bubbles take their text's width; cards and replies the row's.
        readonly property bool natural: bubble.contentKind === "user"
        x: bubble.leading ? bubble.lane : bubble.width - bubble.lane - width
        width: natural ? undefined : bubble.contentMax
        sourceComponent: bubble.contentKind === "lesson" ? lessonContent
                       : bubble.contentKind === "card" ? cardContent
                       : bubble.contentKind === "assistant" ? assistantContent : userContent
    }
    Text {
        id: timeText
        x: bubble.leading ? content.x : content.x + content.width - width
        y: content.height + 4
        text: bubble.time
        font.pixelSize: 10
        color: palette.windowText
        opacity: 0.5
    }

    Component {
        id: lessonContent
        CoachLessonView {
            lesson: bubble.lesson
            workspace: bubble.workspace
            row: bubble.index
            // A lesson with a poster opens in the host's canvas at every appearance.
            Component.onCompleted: bubble.workspace.lessonAppeared(bubble.index)
        }
    }
    Component {
        id: cardContent
        CoachCardView { card: bubble.card; workspace: bubble.workspace }
    }
    Component {
        id: assistantContent
        Rectangle {
            implicitHeight: reply.height + 20
            radius: 12
            color: Qt.rgba(0.5, 0.5, 0.5, 0.12)
            CoachAssistantMessageText {
                id: reply
                x: 10; y: 10
                width: parent.width - 20
                reply: bubble.reply
                workspace: bubble.workspace
            }
        }
    }
    Component {
        id: userContent
        Rectangle {
            implicitWidth: userText.width + 20
            implicitHeight: userText.height + 20
            radius: 12
            color: "#1c71d8"
            CoachUserMessageText {
                id: userText
                x: 10; y: 10
                width: Math.min(implicitWidth, bubble.contentMax - 20)
                richText: bubble.richText
                plainText: bubble.plainText
            }
        }
    }
}
