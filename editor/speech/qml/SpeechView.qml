import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The editor's Speech area over a SpeechPanelModel (`model`): the header of
// controls, the conversation with the live preview, the level bar while
// listening, the typed row, the inline settings and the speech dictionary.
Rectangle {
    id: view

    required property var model

    color: view.palette.base
    implicitWidth: 400

    // What a colour name of the model is on screen.
    function tint(name) {
        switch (name) {
        case "red": return "#e01b24"
        case "orange": return "#e66100"
        case "blue": return "#1c71d8"
        case "green": return "#26a269"
        case "accent": return view.palette.highlight
        }
        return view.palette.text
    }

    // Each showing reads permissions, the dictionary, devices and the
    // listen duration again.
    Component.onCompleted: if (visible) view.model.shown()

    // Menus are made when first opened (at once) and kept: the area's
    // first frame carries none of them.
    function popUp(loader, button) {
        loader.wanted = true
        loader.item.popup(button, 0, button.height)
    }
    onVisibleChanged: if (visible) view.model.shown()
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive) view.model.applicationActivated()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "speechHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 10

            Rectangle {
                id: holdButton
                objectName: "holdToTalkButton"
                implicitWidth: Math.max(120, holdRow.implicitWidth + 20)
                implicitHeight: holdRow.implicitHeight + 10
                radius: 6
                readonly property bool lit: view.model.isListening || view.model.isPressing
                color: view.model.isListening ? "#e01b24"
                     : view.model.isPressing ? Qt.rgba(0.88, 0.11, 0.14, 0.7)
                     : Qt.rgba(view.palette.highlight.r, view.palette.highlight.g, view.palette.highlight.b, 0.15)
                Accessible.role: Accessible.Button
                Accessible.name: view.model.isListening ? qsTr("Release to stop") : qsTr("Hold to talk")
                Accessible.description: qsTr("Press and HOLD this button to talk. Release to stop listening and transcribe.")
                RowLayout {
                    id: holdRow
                    anchors.centerIn: parent
                    spacing: 4
                    Image {
                        sourceSize: Qt.size(12, 12)
                        source: "image://symbol/" + (view.model.isListening ? "mic.fill" : "hand.raised.fill")
                                + "?color=" + encodeURIComponent(holdButton.lit ? "#ffffff" : view.palette.text)
                    }
                    Label {
                        text: view.model.isListening ? qsTr("Release to stop") : qsTr("Hold to talk")
                        font.family: "monospace"
                        font.pixelSize: 11
                        color: holdButton.lit ? "#ffffff" : view.palette.text
                    }
                }
                HoldToTalkArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onPress: view.model.press()
                    onRelease: view.model.release()
                    ToolTip.visible: containsMouse && !pressed
                    ToolTip.text: holdButton.Accessible.description
                    ToolTip.delay: 600
                }
            }
            Rectangle { implicitWidth: 1; implicitHeight: 20; color: view.palette.mid }
            ToolButton {
                id: hotkeyButton
                objectName: "hotkeyMenuButton"
                Accessible.name: qsTr("Speech hotkey")
                Accessible.description: view.model.hotkeyLabel
                contentItem: RowLayout {
                    spacing: 4
                    Image {
                        sourceSize: Qt.size(12, 12)
                        source: "image://symbol/keyboard?color=" + encodeURIComponent(
                                    view.model.pushToTalkActive ? view.palette.text : view.palette.placeholderText)
                    }
                    Label {
                        text: view.model.hotkeyLabel
                        font.family: "monospace"
                        font.pixelSize: 11
                        color: view.model.pushToTalkActive ? view.palette.text : view.palette.placeholderText
                    }
                }
                background: Rectangle {
                    radius: 6
                    color: Qt.rgba(view.palette.text.r, view.palette.text.g, view.palette.text.b, 0.06)
                }
                ToolTip.visible: hovered && !pressed
                ToolTip.text: qsTr("System-wide speech hotkey. Use this menu to enable or disable the hotkey, or open Speech settings to change it.")
                ToolTip.delay: 600
                onClicked: view.popUp(hotkeyMenu, hotkeyButton)
                StagedLoader {
                    id: hotkeyMenu
                    asynchronous: false
                    sourceComponent: Menu {
                    MenuItem {
                        text: view.model.pushToTalkActive ? qsTr("Disable hotkey") : qsTr("Enable hotkey")
                        onTriggered: view.model.toggleHotkey()
                    }
                    MenuSeparator {}
                    MenuItem {
                        text: qsTr("Speech settings…")
                        onTriggered: view.model.openPreferences("speech")
                    }
                    }
                }
            }
            Button {
                objectName: "microphoneButton"
                Layout.maximumWidth: 160
                icon.source: "image://symbol/mic.fill"
                icon.width: 12
                icon.height: 12
                text: view.model.microphoneName
                font.pixelSize: 11
                Accessible.name: qsTr("Microphone: %1").arg(view.model.microphoneName)
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Current microphone. Open Audio settings to choose and test devices.")
                ToolTip.delay: 600
                onClicked: view.model.openPreferences("audio")
            }
            RowLayout {
                objectName: "activityIndicator"
                visible: view.model.activityText !== ""
                spacing: 6
                Image {
                    sourceSize: Qt.size(14, 14)
                    source: view.model.activitySymbol === "" ? ""
                          : "image://symbol/" + view.model.activitySymbol + "?color=" + encodeURIComponent(view.tint(view.model.activityColor))
                }
                Label {
                    text: view.model.activityText
                    color: view.palette.placeholderText
                }
            }
            Item { Layout.fillWidth: true }
            PrefsSubTabBar {
                objectName: "modeSwitch"
                Layout.preferredWidth: 150
                implicitHeight: 28
                sideMargin: 0
                endMargin: 0
                segments: [qsTr("Dictate"), qsTr("Coach")]
                marked: view.model.interactionMode === "coach" ? 1 : 0
                segmentHelp: qsTr("Interaction mode: %1. Dictate sends speech into apps. Coach turns speech into a live back-and-forth with the Qivra coach.")
                Accessible.role: Accessible.PageTabList
                Accessible.name: qsTr("Interaction mode")
                onChosen: index => view.model.chooseMode(index === 1 ? "coach" : "dictate")
            }
            // Only in Coach mode, made when first shown.
            Loader {
                active: view.model.interactionMode === "coach"
                visible: active
                sourceComponent: Switch {
                    objectName: "speakRepliesSwitch"
                    checked: view.model.speakCoachReplies
                    onToggled: view.model.setSpeakCoachReplies(checked)
                    Accessible.name: qsTr("Speak coach replies")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("When Coach mode is on, speak the coach's reply back to you.")
                    ToolTip.delay: 600
                }
            }
            Loader {
                active: view.model.missingPermissions !== ""
                visible: active
                sourceComponent: Button {
                    objectName: "missingPermissionsButton"
                    text: view.model.missingPermissions
                    font.pixelSize: 11
                    Accessible.name: qsTr("Missing permissions: %1").arg(view.model.missingPermissions)
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Open the Permissions page to review current microphone, speech recognition, accessibility, and screen recording access.")
                    ToolTip.delay: 600
                    onClicked: view.model.openPreferences("permissions")
                }
            }
            ToolButton {
                id: actionsButton
                objectName: "speechActionsButton"
                Layout.preferredWidth: 24
                icon.source: "image://symbol/ellipsis.circle"
                Accessible.name: qsTr("Speech actions")
                onClicked: view.popUp(actionsMenu, actionsButton)
                StagedLoader {
                    id: actionsMenu
                    asynchronous: false
                    sourceComponent: Menu {
                    MenuItem { text: qsTr("Clear Conversation"); onTriggered: view.model.clearConversation() }
                    MenuSeparator {}
                    MenuItem { text: qsTr("Audio Preferences…"); onTriggered: view.model.openPreferences("audio") }
                    MenuItem { text: qsTr("Speech Preferences…"); onTriggered: view.model.openPreferences("speech") }
                    MenuSeparator {}
                    MenuItem { text: qsTr("Request Permissions"); onTriggered: view.model.requestPermissions() }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: view.palette.mid }

        // The conversation follows the first frame: the header and the typed
        // row show at once.
        StagedLoader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            wanted: true
            sourceComponent: ListView {
                id: log
                objectName: "speechConversation"
                clip: true
                spacing: 8
                topMargin: 8
                bottomMargin: 8
                model: view.model.conversation
                Accessible.name: qsTr("Speech conversation")
                ScrollBar.vertical: ScrollBar {}
                onCountChanged: if (count > 0) Qt.callLater(log.positionViewAtEnd)
                // Plain items, made only while in sight.
                delegate: Item {
                    id: row
                    required property string role
                    required property string text
                    required property string time
                    required property string symbol
                    readonly property bool human: role === "human"
                    width: log.width
                    implicitHeight: role === "system" ? systemLine.implicitHeight : bubble.height
                    Row {
                        id: systemLine
                        visible: row.role === "system"
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 4
                        Image {
                            objectName: "systemLineSymbol"
                            visible: row.symbol !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            sourceSize: Qt.size(12, 12)
                            source: row.symbol !== "" ? "image://symbol/" + row.symbol + "?color="
                                                        + encodeURIComponent(view.palette.placeholderText) : ""
                        }
                        Text {
                            width: Math.min(implicitWidth, row.width - 40)
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: row.role === "system" ? row.text : ""
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: view.palette.placeholderText
                        }
                    }
                    Rectangle {
                        id: bubble
                        visible: row.role !== "system"
                        x: row.human ? parent.width - width - 12 : 12
                        width: Math.min(Math.max(body.implicitWidth, stamp.implicitWidth) + 20, parent.width - 84)
                        height: body.height + stamp.height + 22
                        radius: 12
                        color: row.human ? Qt.rgba(0.15, 0.64, 0.41, 0.15) : Qt.rgba(0.11, 0.44, 0.85, 0.10)
                        Text {
                            id: body
                            x: 10
                            y: 10
                            width: bubble.width - 20
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            horizontalAlignment: row.human ? Text.AlignRight : Text.AlignLeft
                            text: row.role === "system" ? "" : row.text
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            color: view.palette.text
                        }
                        Text {
                            id: stamp
                            anchors.top: body.bottom
                            anchors.topMargin: 2
                            x: row.human ? bubble.width - width - 10 : 10
                            text: row.time
                            font.pixelSize: 9
                            color: view.palette.placeholderText
                        }
                    }
                }
                footer: Item {
                    width: log.width
                    implicitHeight: preview.visible ? preview.implicitHeight + 8 : 0
                    Rectangle {
                        id: preview
                        objectName: "livePreview"
                        visible: view.model.conversation.livePreview !== ""
                        x: 12
                        y: 8
                        width: Math.min(previewText.implicitWidth + 20, parent.width - 84)
                        implicitHeight: previewText.implicitHeight + 20
                        radius: 12
                        color: Qt.rgba(0.15, 0.64, 0.41, 0.08)
                        border.color: Qt.rgba(0.15, 0.64, 0.41, 0.2)
                        Label {
                            id: previewText
                            anchors.fill: parent
                            anchors.margins: 10
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            font.italic: true
                            opacity: 0.6
                            text: view.model.conversation.livePreview
                            onTextChanged: Qt.callLater(log.positionViewAtEnd)
                        }
                    }
                }
            }
        }
        Rectangle {
            objectName: "audioLevelBar"
            visible: view.model.isListening
            Layout.fillWidth: true
            implicitHeight: 4
            color: Qt.rgba(0.5, 0.5, 0.5, 0.1)
            Rectangle {
                height: parent.height
                width: parent.width * view.model.levelFraction
                color: view.tint(view.model.levelColor)
                Behavior on width { NumberAnimation { duration: 80; easing.type: Easing.OutQuad } }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: view.palette.mid }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            TypedPromptRow { Layout.fillWidth: true; model: view.model; tint: view.tint }
            // The settings and the dictionary follow a frame later: the
            // conversation and the typed row are what the area opens for.
            StagedLoader {
                Layout.fillWidth: true
                wanted: true
                sourceComponent: InlineSpeechSettingsRow { model: view.model }
            }
            StagedLoader {
                Layout.fillWidth: true
                wanted: true
                sourceComponent: SpeechDictionaryGroup { model: view.model.dictionary }
            }
        }
    }
}
