import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The voice picker over a VoiceMenuModel (`model`): a button showing the
// chosen voice, whose menu has one submenu per country, English countries
// with both kinds split into "New Voices" and "Old Voices".
Button {
    id: picker

    required property var model
    property string title: qsTr("Voice:")
    property string help: ""

    implicitWidth: 200
    text: picker.model.label
    Accessible.name: qsTr("Voice")
    Accessible.description: picker.help
    ToolTip.visible: hovered && picker.help !== ""
    ToolTip.text: picker.help
    ToolTip.delay: 600
    contentItem: RowLayout {
        spacing: 6
        Label {
            Layout.fillWidth: true
            text: picker.model.label
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Image {
            sourceSize: Qt.size(10, 10)
            source: "image://symbol/chevron.up.chevron.down?color=" + encodeURIComponent(picker.palette.placeholderText)
        }
    }
    // Made when first opened, at once, and kept.
    onClicked: {
        countriesMenu.wanted = true
        countriesMenu.item.popup(picker, 0, picker.height)
    }

    StagedLoader {
        id: countriesMenu
        asynchronous: false
        sourceComponent: Menu {
        id: countries
        Instantiator {
            model: picker.model.menus
            delegate: Menu {
                id: country
                required property var modelData
                title: modelData.country
                Instantiator {
                    model: country.modelData.sections
                    delegate: Menu {
                        id: section
                        required property var modelData
                        title: modelData.title
                        Instantiator {
                            model: section.modelData.voices
                            delegate: MenuItem {
                                required property var modelData
                                text: modelData.title
                                checkable: true
                                checked: modelData.checked
                                onTriggered: picker.model.pick(modelData.name)
                            }
                            onObjectAdded: (index, item) => {
                                // An untitled section lists its voices in the country's menu.
                                if (section.modelData.title === "")
                                    country.insertItem(index, item)
                                else
                                    section.insertItem(index, item)
                            }
                            onObjectRemoved: (index, item) => {
                                if (section.modelData.title === "")
                                    country.removeItem(item)
                                else
                                    section.removeItem(item)
                            }
                        }
                    }
                    onObjectAdded: (index, item) => {
                        if (item.title !== "") country.insertMenu(index, item)
                    }
                    onObjectRemoved: (index, item) => {
                        if (item.title !== "") country.removeMenu(item)
                    }
                }
            }
            onObjectAdded: (index, item) => countries.insertMenu(index, item)
            onObjectRemoved: (index, item) => countries.removeMenu(item)
        }
    }
    }
}
