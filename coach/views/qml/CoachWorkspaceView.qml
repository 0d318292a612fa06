import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The coach's workspace: conversations on the left, the chat on the right.
// It shows the workspace model's state and hands every action to it.
SplitView {
    id: root

    required property var workspace

    orientation: Qt.Horizontal
    Component.onCompleted: workspace.appeared()

    // --- conversations
    ColumnLayout {
        SplitView.minimumWidth: 160
        SplitView.preferredWidth: 180
        SplitView.maximumWidth: 220
        spacing: 0
        RowLayout {
            Layout.margins: 12
            Label { text: qsTr("Conversations"); font.bold: true; Layout.fillWidth: true }
            ToolButton {
                icon.source: "image://symbol/plus.circle.fill"
                ToolTip.text: qsTr("New Conversation")
                ToolTip.visible: hovered
                Accessible.name: qsTr("New Conversation")
                onClicked: root.workspace.newConversation()
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: palette.mid }
        ListView {
            id: conversationList
            visible: root.workspace.conversations.length > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.workspace.conversations
            currentIndex: root.workspace.currentConversationIndex
            Accessible.name: qsTr("Conversations")
            // Rows of plain items: a click selects, a right click offers "Delete".
            delegate: Rectangle {
                id: conversationRow
                required property var modelData
                required property int index
                width: ListView.view.width
                height: 44
                color: ListView.isCurrentItem ? palette.highlight : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.title
                Accessible.selectable: true
                Accessible.selected: ListView.isCurrentItem
                Accessible.onPressAction: root.workspace.selectConversation(index)
                Text {
                    x: 12; y: 6
                    width: parent.width - 24
                    text: conversationRow.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: conversationRow.ListView.isCurrentItem ? palette.highlightedText : palette.text
                }
                Text {
                    x: 12; y: 25
                    text: conversationRow.modelData.updated
                    font.pixelSize: 10
                    opacity: 0.6
                    color: conversationRow.ListView.isCurrentItem ? palette.highlightedText : palette.text
                }
                TapHandler { onTapped: root.workspace.selectConversation(conversationRow.index) }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: {
                        conversationMenu.active = true
                        conversationMenu.item.row = conversationRow.index
                        conversationMenu.item.popup()
                    }
                }
            }
            // Made on its first opening.
            Loader {
                id: conversationMenu
                active: false
                sourceComponent: Menu {
                    property int row: -1
                    MenuItem {
                        text: qsTr("Delete")
                        onTriggered: root.workspace.deleteConversation(row)
                    }
                }
            }
        }
        Loader {
            visible: active
            active: root.workspace.conversations.length === 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: ColumnLayout {
                spacing: 12
                Item { Layout.fillHeight: true }
                CoachSymbol { Layout.alignment: Qt.AlignHCenter; name: "bubble.left.and.text.bubble.right"; size: 32; opacity: 0.6 }
                Label { Layout.alignment: Qt.AlignHCenter; text: qsTr("No conversations yet"); opacity: 0.7 }
                Label { Layout.alignment: Qt.AlignHCenter; text: qsTr("Click + to start chatting"); font.pixelSize: 11; opacity: 0.5 }
                Item { Layout.fillHeight: true }
            }
        }
    }

    // --- chat
    ColumnLayout {
        SplitView.minimumWidth: 360
        SplitView.fillWidth: true
        spacing: 0

        Loader {
            visible: active
            active: root.workspace.banner !== ""
            Layout.fillWidth: true
            sourceComponent: Pane {
                id: banner
                padding: 10
                readonly property bool loading: root.workspace.banner === "loading"
                readonly property color tone: loading ? "#1c71d8" : "#26a269"
                background: Rectangle { color: Qt.rgba(banner.tone.r, banner.tone.g, banner.tone.b, 0.08) }
                RowLayout {
                    spacing: 8
                    CoachSymbol { name: banner.loading ? "book.pages" : "checkmark.circle.fill"; tint: banner.tone }
                    Label {
                        text: banner.loading ? "Loading product knowledge..." : "Knowledge is ready."
                        opacity: 0.7
                    }
                }
            }
        }

        // Start state.
        Loader {
            visible: active
            active: !root.workspace.hasCurrentConversation
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: ColumnLayout {
                spacing: 16
                Item { Layout.fillHeight: true; Layout.fillWidth: true }
                CoachSymbol { Layout.alignment: Qt.AlignHCenter; name: "sparkles"; tint: "#1c71d8"; size: 48 }
                Label { Layout.alignment: Qt.AlignHCenter; text: root.workspace.title; textFormat: Text.PlainText; font.bold: true; font.pixelSize: 20 }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 420
                    text: root.workspace.subtitle
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    opacity: 0.7
                }
                Button {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Start a Conversation")
                    highlighted: true
                    onClicked: root.workspace.newConversation()
                }
                Item { Layout.fillHeight: true }
            }
        }

        // Messages: made between frames, so the workspace's first frame holds
        // the conversations, the input and the chat's frame without waiting
        // for the rows' text layout.
        Loader {
            objectName: "coachMessages"
            visible: root.workspace.hasCurrentConversation
            Layout.fillWidth: true
            Layout.fillHeight: true
            asynchronous: true
            sourceComponent: ListView {
                id: messageList
                clip: true
                spacing: 16
                topMargin: 16
                bottomMargin: 16
                leftMargin: 16
                rightMargin: 16
                model: root.workspace.messages
                cacheBuffer: 0
                ScrollBar.vertical: ScrollBar {}
                // The welcome and its suggestions, made only while shown.
                header: Loader {
                    width: ListView.view.width - 32
                    active: root.workspace.showsWelcome
                    sourceComponent: Pane {
                        padding: 16
                        background: Rectangle { radius: 12; color: Qt.rgba(0.11, 0.44, 0.85, 0.05) }
                        ColumnLayout {
                            width: parent.width
                            spacing: 12
                            RowLayout {
                                spacing: 8
                                CoachSymbol { name: "sparkles"; tint: "#1c71d8" }
                                Label { text: root.workspace.title; textFormat: Text.PlainText; font.bold: true }
                            }
                            Label { text: root.workspace.subtitle; textFormat: Text.PlainText; wrapMode: Text.Wrap; opacity: 0.7; Layout.fillWidth: true }
                            ColumnLayout {
                                spacing: 6
                                Repeater {
                                    model: root.workspace.suggestions
                                    ToolButton {
                                        required property string modelData
                                        text: modelData
                                        icon.source: "image://symbol/arrow.right.circle?color=" + encodeURIComponent("#1c71d8")
                                        Accessible.name: modelData
                                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                                        onClicked: root.workspace.chooseSuggestion(modelData)
                                    }
                                }
                            }
                        }
                    }
                }
                delegate: MessageBubble {
                    workspace: root.workspace
                    width: ListView.view.width - 32
                }
                // Made only while the coach thinks.
                footer: Loader {
                    active: root.workspace.thinking
                    sourceComponent: RowLayout {
                        height: implicitHeight + 16
                        spacing: 8
                        CoachSymbol { name: "sparkles"; tint: "#1c71d8"; Layout.leftMargin: 12 }
                        Label { text: qsTr("Thinking..."); font.italic: true; opacity: 0.7 }
                        BusyIndicator { running: true; implicitWidth: 16; implicitHeight: 16 }
                    }
                }
                // The chat keeps to its latest message (on opening, on a new
                // message or conversation) until the reader scrolls away. Rows'
                // heights are estimates until they are made, so the end moves
                // as they are: following it keeps the last message whole.
                property bool followsEnd: true
                onMovementStarted: followsEnd = false
                onContentHeightChanged: if (followsEnd) Qt.callLater(positionViewAtEnd)
                onHeightChanged: if (followsEnd) Qt.callLater(positionViewAtEnd)
                Connections {
                    target: root.workspace
                    function onScrollRequested() {
                        messageList.followsEnd = true
                        messageList.positionViewAtEnd()
                    }
                }
            }
        }

        // Input.
        ColumnLayout {
            visible: root.workspace.hasCurrentConversation
            Layout.fillWidth: true
            spacing: 0
            Rectangle { Layout.fillWidth: true; height: 1; color: palette.mid }
            RowLayout {
                Layout.margins: 12
                spacing: 8
                ScrollView {
                    Layout.fillWidth: true
                    Layout.maximumHeight: messageField.font.pixelSize * 7
                    TextArea {
                        id: messageField
                        objectName: "coachMessageField"
                        placeholderText: root.workspace.inputPlaceholder
                        text: root.workspace.messageInput
                        wrapMode: TextArea.Wrap
                        background: null
                        Accessible.name: qsTr("Message")
                        onTextChanged: if (text !== root.workspace.messageInput) root.workspace.messageInput = text
                        Keys.onReturnPressed: event => {
                            if (event.modifiers & Qt.ShiftModifier) { event.accepted = false; return }
                            root.workspace.send()
                        }
                        Keys.onEnterPressed: event => root.workspace.send()
                    }
                }
                ToolButton {
                    enabled: root.workspace.canSend
                    icon.source: "image://symbol/arrow.up.circle.fill?color="
                                 + encodeURIComponent(root.workspace.messageInput !== "" ? "#1c71d8" : "#808080")
                    icon.width: 24
                    icon.height: 24
                    Accessible.name: qsTr("Send")
                    ToolTip.text: qsTr("Send (Ctrl+Return)")
                    ToolTip.visible: hovered
                    onClicked: root.workspace.send()
                }
                Shortcut {
                    sequence: "Ctrl+Return"
                    enabled: root.workspace.canSend
                    onActivated: root.workspace.send()
                }
            }
            RowLayout {
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.bottomMargin: 8
                ToolButton {
                    visible: root.workspace.canOpenGuide
                    icon.source: "image://symbol/book"
                    Accessible.name: qsTr("Open Guide")
                    ToolTip.text: qsTr("Open Guide")
                    ToolTip.visible: hovered
                    onClicked: root.workspace.openGuide()
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    visible: root.workspace.canOpenSettings
                    icon.source: "image://symbol/gearshape"
                    Accessible.name: qsTr("Coach Settings")
                    ToolTip.text: qsTr("Coach Settings")
                    ToolTip.visible: hovered
                    onClicked: root.workspace.openSettings()
                }
            }
        }

        // Errors.
        Loader {
            visible: active
            objectName: "coachProviderNotice"
            // At once when no provider is set up, and after a question refused for it.
            active: root.workspace.needsProvider || root.workspace.errorKind === "apiKey"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 8
            sourceComponent: Pane {
                padding: 12
                background: Rectangle { radius: 8; color: Qt.rgba(0.9, 0.38, 0.0, 0.08) }
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    RowLayout {
                        spacing: 6
                        CoachSymbol { name: "key.fill"; tint: "#e66100" }
                        Label { text: qsTr("The coach needs an AI provider"); font.bold: true }
                    }
                    Label { text: root.workspace.noAPIKeyMessage; textFormat: Text.PlainText; wrapMode: Text.Wrap; opacity: 0.7; Layout.fillWidth: true }
                    RowLayout {
                        spacing: 12
                        Button {
                            objectName: "coachProviderSettings"
                            visible: root.workspace.canOpenSettings
                            text: qsTr("Open Settings")
                            highlighted: true
                            onClicked: root.workspace.openSettings()
                        }
                        Button {
                            visible: root.workspace.canOpenGuide
                            text: qsTr("Open Guide")
                            onClicked: root.workspace.openGuide()
                        }
                        Item { Layout.fillWidth: true }
                        // The notice stays while no provider is set up.
                        ToolButton {
                            visible: !root.workspace.needsProvider
                            text: qsTr("Dismiss")
                            onClicked: root.workspace.dismissError()
                        }
                    }
                }
            }
        }
        Loader {
            visible: active
            active: root.workspace.errorKind === "other"
            Layout.fillWidth: true
            sourceComponent: Pane {
                padding: 8
                background: Rectangle { color: Qt.rgba(0.9, 0.38, 0.0, 0.1) }
                RowLayout {
                    width: parent.width
                    CoachSymbol { name: "exclamationmark.triangle.fill"; tint: "#e66100" }
                    Label { text: root.workspace.errorText; textFormat: Text.PlainText; wrapMode: Text.Wrap; Layout.fillWidth: true }
                    ToolButton { text: qsTr("Dismiss"); onClicked: root.workspace.dismissError() }
                }
            }
        }
    }
}
