import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One chat row: a lesson, a card, an assistant reply or the user's text, on
// the role's side with its avatar, and the message's time below it.
RowLayout {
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

    spacing: 8
    layoutDirection: Qt.LeftToRight
    Accessible.role: Accessible.ListItem
    Accessible.name: plainText

    Item { visible: !bubble.leading; Layout.fillWidth: true }
    Rectangle {
        visible: bubble.avatar === "assistant"
        Layout.alignment: Qt.AlignTop
        width: 24; height: 24; radius: 12
        color: Qt.rgba(0.11, 0.44, 0.85, 0.12)
        CoachSymbol { anchors.centerIn: parent; name: "sparkles"; tint: "#1c71d8"; size: 14 }
    }
    ColumnLayout {
        spacing: 4
        Layout.maximumWidth: 580
        Loader {
            Layout.alignment: bubble.leading ? Qt.AlignLeft : Qt.AlignRight
            // Text bubbles take their text's width; cards and replies the row's.
            Layout.fillWidth: bubble.contentKind !== "user"
            sourceComponent: bubble.contentKind === "lesson" ? lessonContent
                           : bubble.contentKind === "card" ? cardContent
                           : bubble.contentKind === "assistant" ? assistantContent : userContent
        }
        Label {
            Layout.alignment: bubble.leading ? Qt.AlignLeft : Qt.AlignRight
            text: bubble.time
            font.pixelSize: 10
            opacity: 0.5
        }
    }
    Rectangle {
        visible: bubble.avatar === "user"
        Layout.alignment: Qt.AlignTop
        width: 24; height: 24; radius: 12
        color: "#1c71d8"
        CoachSymbol { anchors.centerIn: parent; name: "person.fill"; tint: "white"; size: 14 }
    }
    Item { visible: bubble.leading; Layout.fillWidth: true }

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
        Pane {
            padding: 10
            background: Rectangle { radius: 12; color: Qt.rgba(0.5, 0.5, 0.5, 0.12) }
            CoachAssistantMessageText {
                width: parent.width
                reply: bubble.reply
                workspace: bubble.workspace
            }
        }
    }
    Component {
        id: userContent
        Pane {
            padding: 10
            background: Rectangle { radius: 12; color: "#1c71d8" }
            CoachUserMessageText {
                width: Math.min(implicitWidth, 560)
                richText: bubble.richText
                plainText: bubble.plainText
            }
        }
    }
}
