import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Teach area over a TeachViewModel (`teach`): the idle section with
// Start Recording, the live list while recording, and the recorded list
// with the analysis and the suggestion card after it.
ColumnLayout {
    id: view

    required property var teach
    readonly property string section: view.teach.section

    spacing: 0

    onSectionChanged: if (section === "idle") view.teach.idleShown()
    Component.onCompleted: if (section === "idle") view.teach.idleShown()

    // Made on its first opening.
    Loader {
        id: teachMenu
        active: false
        sourceComponent: Menu {
            MenuItem {
                text: qsTr("How Teach Works")
                onTriggered: view.teach.askHowTeachWorks()
            }
            MenuSeparator {}
            MenuItem {
                text: qsTr("AI Coach Preferences...")
                onTriggered: view.teach.openCoachPreferences()
            }
        }
    }
    component TeachMenuButton: ToolButton {
        icon.source: "image://symbol/ellipsis.circle"
        Accessible.name: qsTr("Teach menu")
        onClicked: {
            teachMenu.active = true
            teachMenu.item.popup(this, 0, height)
        }
    }

    // Status bar: the count, Clear and the menu.
    ToolBar {
        objectName: "teachStatusBar"
        visible: view.section !== "idle"
        Layout.fillWidth: true
        padding: 6
        RowLayout {
            anchors.fill: parent
            Text {
                objectName: "teachCount"
                text: view.teach.countText
                font.pixelSize: 12
                color: view.palette.placeholderText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "teachClear"
                flat: true
                text: qsTr("Clear")
                Accessible.name: qsTr("Clear the recorded events")
                onClicked: view.teach.clear()
            }
            TeachMenuButton {}
        }
    }

    // Idle: what teaching does, and Start Recording.
    Loader {
        active: view.section === "idle"
        visible: active
        Layout.fillWidth: true
        Layout.fillHeight: true
        sourceComponent: ColumnLayout {
            objectName: "teachIdle"
            spacing: 12
            Item { Layout.fillHeight: true }
            Image {
                Layout.alignment: Qt.AlignHCenter
                sourceSize: Qt.size(48, 48)
                source: "image://symbol/figure.walk.motion?color=" + encodeURIComponent(view.palette.placeholderText)
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Teach Qivra a new trick")
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 300
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("Record yourself performing a task.") + "\n" + qsTr("Qivra watches and creates a shortcut for you.")
                color: view.palette.placeholderText
            }
            // After a recording that heard nothing: why, instead of a silent start page.
            Label {
                objectName: "teachNothingCaptured"
                visible: text !== ""
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 360
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: view.teach.nothingCaptured
                color: "#e66100"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Button {
                objectName: "startRecording"
                Layout.alignment: Qt.AlignHCenter
                Layout.minimumWidth: 200
                highlighted: true
                enabled: view.teach.canStart
                text: qsTr("Start Recording")
                icon.source: "image://symbol/record.circle.fill"
                icon.color: "#e01b24"
                Accessible.name: qsTr("Start Recording")
                onClicked: view.teach.startRecording()
            }
            Label {
                objectName: "teachInputProblem"
                visible: text !== ""
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 360
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                // The limitation once: the line above names it after an empty recording.
                text: view.teach.inputProblem !== "" ? view.teach.inputProblem
                      : view.teach.nothingCaptured === "" ? view.teach.inputLimitation : ""
                font.pixelSize: 11
                color: view.palette.placeholderText
            }
            RowLayout {
                objectName: "accessibilityNotice"
                visible: !view.teach.trusted
                Layout.alignment: Qt.AlignHCenter
                spacing: 6
                Image {
                    sourceSize: Qt.size(14, 14)
                    source: "image://symbol/exclamationmark.triangle.fill?color=" + encodeURIComponent("#e66100")
                }
                Label {
                    text: qsTr("Accessibility permission required")
                    font.pixelSize: 11
                }
                Button {
                    objectName: "grantAccessibility"
                    text: qsTr("Grant")
                    Accessible.name: qsTr("Grant accessibility permission")
                    onClicked: view.teach.grantAccessibility()
                }
            }
            ColumnLayout {
                objectName: "howItWorks"
                visible: view.teach.trusted
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 300
                spacing: 6
                property bool expanded: false
                ToolButton {
                    text: (parent.expanded ? "\u25BE " : "\u25B8 ") + qsTr("How it works")
                    Accessible.name: qsTr("How it works")
                    onClicked: parent.expanded = !parent.expanded
                }
                Repeater {
                    model: parent.expanded ? [qsTr("Click Start Recording"),
                                              qsTr("Switch to any app and perform a task"),
                                              qsTr("Come back here and stop recording"),
                                              qsTr("AI analyzes your actions and suggests a shortcut")] : []
                    delegate: RowLayout {
                        required property int index
                        required property string modelData
                        spacing: 8
                        Label {
                            text: index + 1
                            font.bold: true
                            color: "white"
                            horizontalAlignment: Text.AlignHCenter
                            Layout.preferredWidth: 18
                            Layout.preferredHeight: 18
                            background: Rectangle { radius: 9; color: view.palette.highlight }
                        }
                        Label {
                            text: modelData
                            font.pixelSize: 12
                            color: view.palette.placeholderText
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    visible: parent.expanded
                    text: qsTr("A terminal's password prompt is not a password field: its keys are recorded as text.")
                    font.pixelSize: 11
                    color: view.palette.placeholderText
                }
            }
            Item { Layout.fillHeight: true }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 8
                Item { Layout.fillWidth: true }
                TeachMenuButton {}
            }
        }
    }

    // Recording and recorded: the events, oldest first.
    Item {
        visible: view.section !== "idle"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Loader {
            active: view.section === "recording" && view.teach.eventCount === 0
            visible: active
            anchors.centerIn: parent
            sourceComponent: ColumnLayout {
                objectName: "teachWaiting"
                spacing: 12
                BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: parent.visible }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Waiting for actions...")
                    color: view.palette.placeholderText
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Switch to another app and perform a task")
                    font.pixelSize: 11
                    color: view.palette.placeholderText
                }
            }
        }
        ListView {
            id: eventList
            objectName: "teachEvents"
            anchors.fill: parent
            anchors.margins: 8
            visible: view.teach.eventCount > 0
            clip: true
            spacing: 4
            model: view.teach.events
            ScrollBar.vertical: ScrollBar {}
            // While recording, the newest event stays in view.
            onCountChanged: if (view.section === "recording") positionViewAtEnd()
            delegate: TeachEventRow {
                width: eventList.width
            }
        }
    }

    // Recording bar: the pulsing dot, the count and Stop Recording.
    Loader {
        active: view.section === "recording"
        visible: active
        Layout.fillWidth: true
        sourceComponent: ToolBar {
            objectName: "recordingBar"
            padding: 8
            RowLayout {
                anchors.fill: parent
                spacing: 8
                Rectangle {
                    objectName: "recordingDot"
                    width: 10
                    height: 10
                    radius: 5
                    color: "#e01b24"
                    SequentialAnimation on opacity {
                        running: view.section === "recording"
                        loops: Animation.Infinite
                        NumberAnimation { from: 1.0; to: 0.3; duration: 800; easing.type: Easing.InOutQuad }
                        NumberAnimation { from: 0.3; to: 1.0; duration: 800; easing.type: Easing.InOutQuad }
                    }
                }
                Label {
                    text: view.teach.progressText
                    font.weight: Font.Medium
                    color: view.palette.placeholderText
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "stopRecording"
                    highlighted: true
                    text: qsTr("Stop Recording")
                    icon.source: "image://symbol/stop.fill"
                    Accessible.name: qsTr("Stop Recording")
                    onClicked: view.teach.stopRecording()
                }
            }
        }
    }

    // Analysis: under the recorded list.
    ColumnLayout {
        objectName: "analysisArea"
        visible: view.section === "recorded"
        Layout.fillWidth: true
        Layout.margins: 12
        spacing: 8
        Button {
            objectName: "analyze"
            visible: view.teach.analysisPhase === "idle"
            Layout.fillWidth: true
            highlighted: true
            text: qsTr("Analyze & Suggest Shortcut")
            icon.source: "image://symbol/sparkles"
            Accessible.name: qsTr("Analyze & Suggest Shortcut")
            onClicked: view.teach.analyze()
        }
        Loader {
            active: view.teach.analysisPhase === "analyzing"
            visible: active
            Layout.alignment: Qt.AlignHCenter
            sourceComponent: RowLayout {
                objectName: "analyzing"
                spacing: 10
                BusyIndicator { implicitWidth: 20; implicitHeight: 20; running: parent.visible }
                Label {
                    text: qsTr("Analyzing your actions...")
                    color: view.palette.placeholderText
                }
            }
        }
        Loader {
            active: view.teach.analysisPhase === "error"
            visible: active
            Layout.fillWidth: true
            sourceComponent: ColumnLayout {
                objectName: "analysisError"
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Image {
                        sourceSize: Qt.size(14, 14)
                        source: "image://symbol/exclamationmark.triangle.fill?color=" + encodeURIComponent("#e66100")
                    }
                    Label {
                        objectName: "analysisErrorMessage"
                        Layout.fillWidth: true
                        text: view.teach.errorMessage
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: view.palette.placeholderText
                    }
                }
                RowLayout {
                    spacing: 8
                    Button {
                        objectName: "retryAnalysis"
                        text: qsTr("Retry")
                        Accessible.name: qsTr("Retry the analysis")
                        onClicked: view.teach.analyze()
                    }
                    Button {
                        text: qsTr("AI Coach Preferences...")
                        Accessible.name: qsTr("AI Coach Preferences")
                        onClicked: view.teach.openCoachPreferences()
                    }
                }
            }
        }
        Loader {
            active: view.teach.analysisPhase === "complete" && view.teach.hasSuggestion
            visible: active
            Layout.fillWidth: true
            sourceComponent: SuggestionCard {
                objectName: "suggestionCard"
                teach: view.teach
            }
        }
    }
}
