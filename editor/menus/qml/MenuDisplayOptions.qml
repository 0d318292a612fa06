import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// How a menu shows in the tray and how its entries look.
RowLayout {
    id: options

    required property var detail

    spacing: 40

    component OptionSwitch: CheckBox {
        property string helpText: ""
        font.pixelSize: 11
        Accessible.name: text
        Accessible.description: helpText
        ToolTip.visible: hovered && helpText !== ""
        ToolTip.text: helpText
        hoverEnabled: true
    }

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        spacing: 4
        Label {
            text: qsTr("Menu Display")
            font.pixelSize: 10
            font.bold: true
            color: options.palette.placeholderText
            bottomPadding: 2
        }
        OptionSwitch {
            text: qsTr("Show menu in the tray")
            checked: options.detail.inBar
            onToggled: options.detail.inBar = checked
        }
        OptionSwitch {
            text: qsTr("Show icon")
            checked: options.detail.imageInBar
            onToggled: options.detail.imageInBar = checked
        }
        // Made only while shown.
        Loader {
            active: options.detail.iconPickerShown
            visible: active
            sourceComponent: RowLayout {
                Label {
                    text: qsTr("Tray icon")
                    font.pixelSize: 11
                }
                ComboBox {
                    id: picker
                    font.pixelSize: 11
                    model: options.detail.barSymbolOptions
                    textRole: "label"
                    valueRole: "value"
                    currentIndex: options.detail.barSymbolIndex
                    displayText: currentIndex < 0 ? options.detail.barSymbolSelection : currentText
                    Accessible.name: qsTr("Tray icon")
                    onActivated: index => options.detail.barSymbolSelection = options.detail.barSymbolOptions[index].value
                    delegate: ItemDelegate {
                        required property var modelData
                        required property int index
                        width: picker.width
                        text: modelData.label
                        font.pixelSize: 11
                        icon.source: modelData.symbol === "" ? ""
                                     : "image://symbol/" + modelData.symbol + "?color=" + encodeURIComponent(palette.text)
                        icon.color: "transparent"
                        highlighted: picker.highlightedIndex === index
                    }
                }
            }
        }
        OptionSwitch {
            text: qsTr("Show name")
            helpText: qsTr("A tray shows the icon, with the name as its tooltip.")
            checked: options.detail.nameInBar
            onToggled: options.detail.nameInBar = checked
        }
    }
    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        spacing: 4
        Label {
            text: qsTr("Menu Item Display")
            font.pixelSize: 10
            font.bold: true
            color: options.palette.placeholderText
            bottomPadding: 2
        }
        OptionSwitch {
            text: qsTr("Show icons")
            checked: options.detail.showImage
            onToggled: options.detail.showImage = checked
        }
        OptionSwitch {
            text: qsTr("Show hotkeys")
            checked: options.detail.showCombo
            onToggled: options.detail.showCombo = checked
        }
    }
    Item { Layout.fillWidth: true }
}
