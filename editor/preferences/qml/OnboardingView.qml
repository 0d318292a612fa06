import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The first-run introduction over an OnboardingModel (`model`): the step
// indicator, one page of four, and Back / Next / "Get Started". Return
// presses the forward button. The skipped items' report shows over it.
Item {
    id: view

    required property var model

    implicitWidth: 550
    implicitHeight: 480

    readonly property color accent: "#3584e4"
    readonly property color green: "#26a269"
    readonly property color orange: "#e66100"

    Keys.onReturnPressed: view.model.advance()
    Keys.onEnterPressed: view.model.advance()

    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                view.model.applicationActivated()
        }
    }

    component Symbol: Image {
        property string name
        property color tint: view.accent
        property int size: 56
        Layout.alignment: Qt.AlignHCenter
        sourceSize: Qt.size(size, size)
        source: "image://symbol/" + name + "?color=" + encodeURIComponent(tint)
    }
    component Lead: Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 400
        Layout.preferredWidth: Math.min(implicitWidth, 400)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: view.palette.placeholderText
    }
    component Title: Label {
        Layout.alignment: Qt.AlignHCenter
        font.pixelSize: 22
        font.bold: true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "onboardingStep"
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 12
            text: view.model.stepText
            font.pixelSize: 11
            color: view.palette.placeholderText
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: view.palette.mid }

        // The four pages, one shown at a time.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Welcome.
            ColumnLayout {
                anchors.fill: parent
                visible: view.model.currentStep === 0
                spacing: 20
                Item { Layout.fillHeight: true }
                Symbol { name: "keyboard.fill"; size: 72 }
                Title { text: qsTr("Welcome to Qivra Pro"); font.pixelSize: 26 }
                ColumnLayout {
                    Layout.alignment: Qt.AlignHCenter
                    visible: view.model.importLine !== ""
                    spacing: 8
                    Label {
                        objectName: "onboardingImportLine"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: 420
                        Layout.preferredWidth: Math.min(implicitWidth, 420)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                        text: view.model.importLine
                        color: view.green
                    }
                    Button {
                        objectName: "onboardingViewSkipped"
                        Layout.alignment: Qt.AlignHCenter
                        visible: view.model.skippedButtonTitle !== ""
                        text: view.model.skippedButtonTitle
                        Accessible.name: text
                        onClicked: view.model.viewSkippedItems()
                    }
                }
                Lead {
                    text: qsTr("The automation utility for your Linux desktop.\nCreate keyboard shortcuts, automate tasks, and control your desktop with ease.")
                }
                Item { Layout.fillHeight: true }
            }

            // Accessibility.
            ColumnLayout {
                anchors.fill: parent
                visible: view.model.currentStep === 1
                spacing: 20
                Item { Layout.fillHeight: true }
                Symbol {
                    name: view.model.hasAccess ? "checkmark.shield.fill" : "shield.lefthalf.filled"
                    tint: view.model.hasAccess ? view.green : view.orange
                }
                Title { text: qsTr("Accessibility Access") }
                Lead {
                    text: qsTr("Qivra Pro reads and works other applications' controls through the desktop's accessibility bus (AT-SPI). Keyboard shortcuts work without it.")
                }
                Label {
                    objectName: "onboardingAccessGranted"
                    Layout.alignment: Qt.AlignHCenter
                    visible: view.model.hasAccess
                    text: qsTr("Accessibility access granted")
                    color: view.green
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignHCenter
                    visible: !view.model.hasAccess
                    spacing: 12
                    Button {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("Turn On Accessibility")
                        highlighted: true
                        Accessible.name: text
                        onClicked: view.model.turnOnAccessibility()
                    }
                    Label {
                        objectName: "onboardingAccessResult"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: 420
                        visible: text !== ""
                        text: view.model.accessResult
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        color: view.orange
                    }
                    Button {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("Check Again")
                        Accessible.name: text
                        Accessible.description: qsTr("Ask the accessibility bus again")
                        onClicked: view.model.checkAccessAgain()
                    }
                }
                Item { Layout.fillHeight: true }
            }

            // AI coach.
            ColumnLayout {
                anchors.fill: parent
                visible: view.model.currentStep === 2
                spacing: 16
                Item { Layout.fillHeight: true }
                Symbol { name: "sparkles" }
                Title { text: qsTr("Set Up Your AI Coach") }
                Lead {
                    Layout.maximumWidth: 420
                    text: qsTr("Qivra\u2019s AI Coach gives you verbal, step-by-step help.")
                }
                Button {
                    Layout.alignment: Qt.AlignHCenter
                    // "&&": a lone "&" would mark a mnemonic.
                    text: qsTr("Check Microphone && Speech Recognition")
                    Accessible.name: qsTr("Check Microphone & Speech Recognition")
                    onClicked: view.model.checkSpeech()
                }
                Label {
                    objectName: "onboardingSpeechCheck"
                    visible: text !== ""
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 400
                    Layout.preferredWidth: Math.min(implicitWidth, 400)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    text: view.model.speechCheckResult
                    font.pixelSize: 11
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Lead {
                    objectName: "onboardingCoachNote"
                    text: view.model.coachProvidersNote
                    font.pixelSize: 11
                }
                Item { Layout.fillHeight: true }
            }

            // Start at login.
            ColumnLayout {
                anchors.fill: parent
                visible: view.model.currentStep === 3
                spacing: 20
                Item { Layout.fillHeight: true }
                Symbol { name: "power" }
                Title { text: qsTr("Launch at Login") }
                Lead { text: qsTr("Would you like Qivra Pro to start automatically when you log in?") }
                Switch {
                    objectName: "onboardingLaunchAtLogin"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 250
                    text: qsTr("Start Qivra Pro at login")
                    Accessible.name: text
                    checked: view.model.launchAtLogin
                    onToggled: view.model.launchAtLogin = checked
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("You can change this later in Preferences.")
                    font.pixelSize: 11
                    color: view.palette.placeholderText
                }
                Item { Layout.fillHeight: true }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: view.palette.mid }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Button {
                objectName: "onboardingBack"
                visible: view.model.canGoBack
                text: qsTr("Back")
                Accessible.name: text
                onClicked: view.model.back()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "onboardingForward"
                text: view.model.forwardTitle
                highlighted: view.model.currentStep === 3
                Accessible.name: text
                onClicked: view.model.advance()
            }
        }
    }

    ModalSheet {
        objectName: "onboardingReportSheet"
        title: qsTr("Legacy Import Report")
        shown: view.model.showMigrationReport
        width: 560 + 2 * padding
        height: 360 + 2 * padding
        onDismissed: view.model.closeMigrationReport()
        contentItem: LegacyMigrationReportView {
            report: view.model.migrationReport
            onClosed: view.model.closeMigrationReport()
        }
    }
}
