import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The coach settings form over CoachSettingsModel: provider, the provider's
// details (model, key, endpoint) and the response style. The key field is
// write-only: it never shows a saved key.
ScrollView {
    id: root

    required property var settings
    property bool embedInPreferences: false

    contentWidth: availableWidth
    Component.onCompleted: settings.loadFromStore()
    Component.onDestruction: settings.left()

    ColumnLayout {
        width: root.availableWidth
        spacing: 14
        anchors.margins: root.embedInPreferences ? 0 : 16

        GroupBox {
            title: qsTr("Provider")
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                RowLayout {
                    Label { text: qsTr("AI Provider") }
                    ComboBox {
                        id: providerBox
                        Layout.fillWidth: true
                        model: root.settings.providerRows
                        currentIndex: root.settings.providerIndex
                        Accessible.name: qsTr("AI Provider")
                        onActivated: index => root.settings.chooseProvider(index)
                    }
                }
                Label {
                    text: qsTr("Each company keeps its own key and model. Switch anytime to compare answers.")
                    wrapMode: Text.Wrap; font.pixelSize: 11; opacity: 0.7; Layout.fillWidth: true
                }
            }
        }

        GroupBox {
            title: root.settings.sectionTitle
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                spacing: 8

                OnDeviceStatusPanel {
                    visible: root.settings.detailsKind === "apple"
                    Layout.fillWidth: true
                    panel: root.settings.onDeviceStatus
                }

                Label {
                    visible: root.settings.detailsKind === "local"
                    text: qsTr("No API key needed when using a local Ollama server.")
                    wrapMode: Text.Wrap; Layout.fillWidth: true
                }

                // The model control.
                RowLayout {
                    visible: root.settings.detailsKind !== "apple" && (root.settings.detailsKind === "custom" || root.settings.useCustomModel)
                    Label { text: root.settings.modelFieldLabel }
                    TextField {
                        Layout.fillWidth: true
                        font.family: "monospace"
                        text: root.settings.model
                        Accessible.name: root.settings.modelFieldLabel
                        onTextEdited: root.settings.model = text
                    }
                    Button {
                        visible: root.settings.detailsKind !== "custom"
                        text: qsTr("Presets")
                        onClicked: root.settings.usePresets()
                    }
                }
                RowLayout {
                    visible: (root.settings.detailsKind === "cloud" || root.settings.detailsKind === "local") && !root.settings.useCustomModel
                    Label { text: qsTr("Model") }
                    ComboBox {
                        Layout.fillWidth: true
                        model: root.settings.presetLabels
                        currentIndex: root.settings.presetIndex
                        Accessible.name: qsTr("Model")
                        onActivated: index => root.settings.pickPreset(index)
                    }
                    Button { text: qsTr("Use custom model ID\u2026"); onClicked: root.settings.useCustomModelID() }
                }
                Label {
                    visible: root.settings.detailsKind === "custom"
                    text: qsTr("Enter the model name your API expects (e.g. gemini-2.0-flash, mistral-large, a hosted fine-tune).")
                    wrapMode: Text.Wrap; font.pixelSize: 11; opacity: 0.7; Layout.fillWidth: true
                }

                // Endpoint, first for local and custom.
                ColumnLayout {
                    id: endpointRows
                    visible: root.settings.detailsKind === "local" || root.settings.detailsKind === "custom" || advanced.checked
                    Layout.fillWidth: true
                    Label { text: root.settings.endpointTitle }
                    TextField {
                        Layout.fillWidth: true
                        font.family: "monospace"
                        text: root.settings.endpoint
                        placeholderText: root.settings.endpointPlaceholder
                        Accessible.name: root.settings.endpointTitle
                        onTextEdited: root.settings.endpoint = text
                    }
                    Label {
                        text: root.settings.endpointCaption
                        wrapMode: Text.Wrap; font.pixelSize: 11; opacity: 0.7; Layout.fillWidth: true
                    }
                }

                // The key rows.
                ColumnLayout {
                    visible: root.settings.detailsKind === "cloud" || root.settings.detailsKind === "custom"
                    Layout.fillWidth: true
                    RowLayout {
                        TextField {
                            id: keyField
                            Layout.fillWidth: true
                            font.family: "monospace"
                            echoMode: root.settings.showKey ? TextInput.Normal : TextInput.Password
                            placeholderText: root.settings.keyPlaceholder
                            text: root.settings.draftKey
                            readonly property string maskedName: qsTr("API key")
                            Accessible.name: maskedName
                            onTextEdited: root.settings.draftKey = text
                        }
                        ToolButton {
                            icon.source: "image://symbol/" + (root.settings.showKey ? "eye.slash" : "eye")
                            Accessible.name: root.settings.showKey ? qsTr("Hide key") : qsTr("Show key")
                            onClicked: root.settings.showKey = !root.settings.showKey
                        }
                    }
                    RowLayout {
                        Button { text: qsTr("Save Key"); highlighted: true; onClicked: root.settings.saveKey() }
                        Button { text: qsTr("Clear"); onClicked: root.settings.clearKey() }
                        Label {
                            visible: root.settings.hasSavedKey
                            text: qsTr("Saved")
                            color: "#26a269"
                        }
                        Item { Layout.fillWidth: true }
                    }
                    Label {
                        visible: text !== ""
                        text: root.settings.keyMessage
                        color: "#c01c28"
                        wrapMode: Text.Wrap; Layout.fillWidth: true
                    }
                    Label {
                        text: root.settings.keyCaption
                        wrapMode: Text.Wrap; font.pixelSize: 11; opacity: 0.7; Layout.fillWidth: true
                    }
                }

                CheckBox {
                    id: advanced
                    visible: root.settings.detailsKind === "cloud"
                    text: qsTr("Advanced endpoint")
                    Accessible.name: qsTr("Advanced endpoint")
                }
            }
        }

        GroupBox {
            title: qsTr("Response Style")
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                spacing: 8
                Label { text: qsTr("Temperature") }
                Slider {
                    Layout.fillWidth: true
                    from: 0; to: 1.2; stepSize: 0.1
                    value: root.settings.temperature
                    Accessible.name: qsTr("Temperature")
                    onMoved: root.settings.temperature = value
                }
                Label { text: root.settings.temperatureText; font.pixelSize: 11 }
                RowLayout {
                    Label { text: qsTr("Max Tokens: ") + root.settings.maxTokens }
                    SpinBox {
                        from: 256; to: 8192; stepSize: 256
                        value: root.settings.maxTokens
                        Accessible.name: qsTr("Max Tokens")
                        onValueModified: root.settings.maxTokens = value
                    }
                }
            }
        }
    }
}
