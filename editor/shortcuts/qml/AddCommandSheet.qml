import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The kinds of command in their groups, each with its symbol and one line
// of help, narrowed by the search field; a kind that always refuses on
// Linux stays listed, disabled, with the reason beside it. Choosing one adds it.
ColumnLayout {
    id: sheet

    // Returns the groups for a search text (ShortcutDetailViewModel.commandGroups).
    property var groups: function(search) { return [] }
    signal chosen(int kind)
    signal cancelled()

    spacing: 10

    Label {
        text: qsTr("Add Command")
        font.bold: true
        font.pixelSize: 15
    }
    TextField {
        id: search
        Layout.fillWidth: true
        placeholderText: qsTr("Search commands")
        Accessible.name: qsTr("Search commands")
        focus: true
    }
    ScrollView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        ColumnLayout {
            width: parent.width
            spacing: 2
            Repeater {
                model: sheet.groups(search.text)
                ColumnLayout {
                    id: group
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        text: group.modelData.title
                        font.bold: true
                        font.pixelSize: 11
                        color: sheet.palette.placeholderText
                        topPadding: 6
                        bottomPadding: 2
                    }
                    Repeater {
                        model: group.modelData.kinds
                        Button {
                            id: kind
                            flat: true
                            required property var modelData
                            Layout.fillWidth: true
                            text: modelData.title
                            enabled: modelData.refusal === ""
                            Accessible.name: modelData.title
                            Accessible.description: modelData.refusal !== "" ? modelData.refusal : modelData.help
                            onClicked: sheet.chosen(modelData.kind)
                            contentItem: RowLayout {
                                spacing: 8
                                Image {
                                    sourceSize: Qt.size(14, 14)
                                    source: "image://symbol/" + kind.modelData.symbol + "?color="
                                            + encodeURIComponent(sheet.palette.highlight)
                                }
                                Label {
                                    text: kind.modelData.title
                                    Layout.preferredWidth: 170
                                    elide: Text.ElideRight
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: kind.modelData.refusal !== "" ? kind.modelData.refusal : kind.modelData.help
                                    color: kind.modelData.refusal !== "" ? "darkorange" : sheet.palette.placeholderText
                                    font.pixelSize: 11
                                    wrapMode: Text.WordWrap
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    RowLayout {
        Item { Layout.fillWidth: true }
        Button {
            text: qsTr("Cancel")
            Accessible.name: text
            onClicked: sheet.cancelled()
        }
    }
}
