import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The editor's left column: Show All Items, Universal, the contexts grouped
// by type, the six auxiliary areas, and the footer that adds and deletes
// contexts. Selection, groups and rows all live in the view model.
Pane {
    id: sidebar

    required property var editor

    padding: 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: list
            objectName: "sidebarList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: sidebar.editor.sidebarRows
            // Rows are made only as they scroll into view: a large library costs
            // the first frame no delegates off screen.
            cacheBuffer: 0
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: row

                required property int index
                required property string kind
                required property string title
                required property string subtitle
                required property string rowIcon
                required property string key
                required property string tooltip
                required property int preferencesTab
                required property int group
                required property bool expanded
                required property bool isContext

                objectName: kind === "entry" ? "sidebarRow:" + key
                          : kind === "group" ? "sidebarGroup:" + group : "sidebarHeader"
                width: ListView.view.width
                height: kind === "header" ? 26 : (subtitle !== "" ? 40 : 28)
                leftPadding: kind === "entry" && group >= 0 ? 26 : 10
                rightPadding: 6
                enabled: kind !== "header"
                highlighted: kind === "entry" && key === sidebar.editor.selectedSidebarKey
                hoverEnabled: true
                text: title
                ToolTip.visible: hovered && tooltip !== ""
                ToolTip.text: tooltip
                ToolTip.delay: 600

                onClicked: {
                    if (kind === "group")
                        sidebar.editor.toggleGroup(group)
                    else if (kind === "entry")
                        sidebar.editor.selectedSidebarKey = key
                }

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    enabled: row.kind === "entry" && (row.isContext || row.key === "universal")
                    onTapped: (point) => {
                        const menu = row.isContext ? contextMenu : universalMenu
                        menu.contextKey = row.key
                        menu.popup(row, point.position.x, point.position.y)
                    }
                }

                contentItem: RowLayout {
                    spacing: 6
                    Label {
                        visible: row.kind === "header"
                        text: row.title
                        font.pixelSize: 11
                        font.bold: true
                        color: row.palette.placeholderText
                        Layout.topMargin: 6
                    }
                    Image {
                        visible: row.kind === "group"
                        sourceSize: Qt.size(12, 12)
                        source: "image://symbol/" + (row.expanded ? "chevron.down" : "chevron.up") + "?color="
                                + encodeURIComponent(row.palette.placeholderText)
                        rotation: row.expanded ? 0 : 90
                    }
                    Image {
                        visible: row.kind === "entry"
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        sourceSize: Qt.size(18, 18)
                        source: row.kind !== "entry" ? ""
                              : row.rowIcon.startsWith("image://symbol/") && !row.rowIcon.startsWith("image://symbol/icon:")
                                ? row.rowIcon + "?color=" + encodeURIComponent(row.highlighted ? row.palette.highlightedText : row.palette.highlight)
                                : row.rowIcon
                    }
                    ColumnLayout {
                        visible: row.kind !== "header"
                        Layout.fillWidth: true
                        spacing: 1
                        Label {
                            Layout.fillWidth: true
                            text: row.title
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            font.bold: row.kind === "group"
                            color: row.highlighted ? row.palette.highlightedText : row.palette.text
                        }
                        Label {
                            visible: row.subtitle !== ""
                            Layout.fillWidth: true
                            text: row.subtitle
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            color: row.highlighted ? row.palette.highlightedText : row.palette.placeholderText
                        }
                    }
                    ToolButton {
                        objectName: "gear:" + row.key
                        visible: row.preferencesTab >= 0
                        implicitWidth: 20
                        implicitHeight: 20
                        padding: 2
                        icon.source: "image://symbol/gearshape?color=" + encodeURIComponent(row.palette.placeholderText)
                        icon.width: 11
                        icon.height: 11
                        icon.color: "transparent"
                        ToolTip.visible: hovered
                        ToolTip.text: row.title + " Preferences"
                        onClicked: sidebar.editor.openPreferencesTab(row.preferencesTab)
                    }
                }
            }
        }

        ToolBar {
            Layout.fillWidth: true
            position: ToolBar.Footer
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 4
                Label {
                    text: qsTr("Contexts:")
                    font.pixelSize: 11
                    color: sidebar.palette.placeholderText
                }
                ListFooterButton {
                    id: addButton
                    objectName: "addContextButton"
                    glyph: "add"
                    implicitWidth: 40
                    helpText: qsTr("Add a new context")
                    onClicked: addMenu.popup(addButton, 0, addButton.height)
                    Menu {
                        id: addMenu
                        objectName: "addContextMenu"
                        Repeater {
                            model: sidebar.editor.addContextItems
                            MenuItem {
                                required property int index
                                required property string modelData
                                objectName: "addContextItem" + index
                                text: modelData
                                onTriggered: sidebar.editor.addContextOfItem(index)
                            }
                        }
                    }
                }
                ListFooterButton {
                    objectName: "deleteContextButton"
                    glyph: "remove"
                    enabled: sidebar.editor.deleteContextEnabled
                    helpText: qsTr("Delete selected context")
                    onClicked: sidebar.editor.deleteSelectedContext()
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "contextsCount"
                    text: sidebar.editor.contextsCountText
                    font.pixelSize: 11
                    color: sidebar.palette.placeholderText
                }
            }
        }
    }

    Menu {
        id: contextMenu
        objectName: "contextMenu"
        property string contextKey
        MenuItem {
            text: qsTr("Edit…")
            onTriggered: sidebar.editor.editContext(contextMenu.contextKey)
        }
        // What a single context's export should hold is not settled.
        MenuItem {
            text: qsTr("Export…")
            enabled: false
        }
        MenuSeparator {}
        MenuItem {
            text: qsTr("Delete")
            onTriggered: sidebar.editor.deleteContextOfKey(contextMenu.contextKey)
        }
    }
    Menu {
        id: universalMenu
        objectName: "universalMenu"
        property string contextKey
        MenuItem {
            text: qsTr("Edit Universal Context…")
            onTriggered: sidebar.editor.editUniversalContext()
        }
    }
}
