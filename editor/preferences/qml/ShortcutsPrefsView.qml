import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Shortcuts pane over a ShortcutsPrefsModel (`model`), with its two sheets.
ColumnLayout {
    id: page

    required property var model

    spacing: 12
    Item { implicitHeight: 12 }
    ColumnLayout {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.fillWidth: true
        spacing: 6
        PrefsHeading { text: qsTr("Shortcut default repetition parameters") }
        GroupBox {
            Layout.fillWidth: true
            Label {
                objectName: "shortcutSummary"
                text: page.model.shortcutSummary
            }
        }
        RowLayout {
            Button {
                objectName: "modifyShortcutDefaults"
                text: qsTr("Modify…")
                Accessible.name: qsTr("Modify the shortcut default repetition")
                onClicked: page.model.openShortcutDefaults()
            }
            Item { Layout.fillWidth: true }
        }
    }
    ColumnLayout {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.fillWidth: true
        spacing: 6
        PrefsHeading { text: qsTr("Command default repetition and result parameters") }
        GroupBox {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 4
                Label { objectName: "commandRepetition"; text: page.model.commandRepetition }
                Label { objectName: "commandResult"; text: page.model.commandResult }
            }
        }
        RowLayout {
            Button {
                objectName: "modifyCommandDefaults"
                text: qsTr("Modify…")
                Accessible.name: qsTr("Modify the command default repetition and result")
                onClicked: page.model.openCommandDefaults()
            }
            Item { Layout.fillWidth: true }
        }
    }
    MenuSeparator { Layout.leftMargin: 24; Layout.rightMargin: 24; Layout.fillWidth: true }
    PrefsToggle {
        Layout.leftMargin: 24
        text: qsTr("Create copies of commands when duplicating a shortcut")
        help: qsTr("When duplicating a shortcut, also duplicate its commands instead of sharing them.")
        checked: page.model.values.copyCommandsOnDuplicate
        onToggled: page.model.setFlag("copyCommandsOnDuplicate", checked)
    }
    Item { Layout.fillHeight: true }

    // Each sheet exists while its model does.
    Loader {
        active: page.model.repetitionSheet !== null
        sourceComponent: Component {
            PrefsSheet {
                id: repetitionSheet
                objectName: "repetitionSheet"
                model: page.model.repetitionSheet
                heading: qsTr("Shortcut default repetition")
                width: 420
                height: 260
                RepetitionRows {
                    model: page.model.repetitionSheet
                    onReturnPressed: repetitionSheet.accept()
                }
            }
        }
    }
    Loader {
        active: page.model.commandSheet !== null
        sourceComponent: Component {
            PrefsSheet {
                id: commandSheet
                objectName: "commandSheet"
                model: page.model.commandSheet
                heading: qsTr("Command default repetition and result")
                width: 520
                height: 460
                Label { text: qsTr("Repetition"); font.bold: true }
                RepetitionRows {
                    model: page.model.commandSheet
                    onReturnPressed: commandSheet.accept()
                }
                MenuSeparator { Layout.fillWidth: true }
                Label { text: qsTr("Result"); font.bold: true }
                GridLayout {
                    columns: 2
                    rowSpacing: 14
                    Label { Layout.preferredWidth: 130; horizontalAlignment: Text.AlignRight; text: qsTr("If command runs:") }
                    ComboBox {
                        objectName: "onSuccess"
                        Layout.preferredWidth: 220
                        model: commandSheet.model ? commandSheet.model.resultChoices : []
                        currentIndex: commandSheet.model ? commandSheet.model.onSuccess : 0
                        Accessible.name: qsTr("If command runs")
                        onActivated: index => { if (commandSheet.model) commandSheet.model.onSuccess = index }
                    }
                    Label { Layout.preferredWidth: 130; horizontalAlignment: Text.AlignRight; text: qsTr("If command fails:") }
                    ComboBox {
                        objectName: "onFailure"
                        Layout.preferredWidth: 220
                        model: commandSheet.model ? commandSheet.model.resultChoices : []
                        currentIndex: commandSheet.model ? commandSheet.model.onFailure : 6
                        Accessible.name: qsTr("If command fails")
                        onActivated: index => { if (commandSheet.model) commandSheet.model.onFailure = index }
                    }
                    Label { Layout.preferredWidth: 130; horizontalAlignment: Text.AlignRight; text: qsTr("Maximum delay:") }
                    RowLayout {
                        PrefsNumberField {
                            objectName: "maxDelay"
                            Layout.preferredWidth: 90
                            placeholderText: "999.0"
                            value: commandSheet.model ? commandSheet.model.maxDelayText : ""
                            Accessible.name: qsTr("Maximum delay in seconds")
                            onCommit: text => { if (commandSheet.model) commandSheet.model.commitMaxDelay(text) }
                            onReturnPressed: commandSheet.accept()
                        }
                        Label {
                            text: qsTr("(in seconds - example: 10.0)")
                            font.pixelSize: 11
                            color: page.palette.placeholderText
                        }
                    }
                }
            }
        }
    }
}
