import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The main pane while no auxiliary area is shown: the search field and the
// tab picker, the coach's banner slot, and the list of the selected tab
// with its editor.
ColumnLayout {
    id: area

    required property var editor

    spacing: 0

    // One tab of the picker: the tab `index` of the workspace.
    component PageTab: Rectangle {
        id: tab
        property int index
        property string title
        property string symbol
        readonly property bool chosen: area.editor.selectedTab === index
        function choose() { area.editor.selectedTab = index }
        objectName: "tab" + title
        width: tabLabel.implicitWidth + 16
        height: 26
        color: chosen ? area.palette.mid : area.palette.button
        border.color: activeFocus ? area.palette.highlight : area.palette.mid
        border.width: activeFocus ? 2 : 1
        activeFocusOnTab: true
        Accessible.role: Accessible.PageTab
        Accessible.name: title
        Accessible.selected: chosen
        Accessible.onPressAction: choose()
        Keys.onSpacePressed: choose()
        Text {
            id: tabLabel
            anchors.centerIn: parent
            leftPadding: 19
            text: tab.title
            textFormat: Text.PlainText
            color: area.palette.buttonText
            Image {
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(14, 14)
                source: "image://symbol/" + tab.symbol + "?color=" + tabs.symbolColor
            }
        }
    }

    BarGround {
        Layout.fillWidth: true
        implicitHeight: 48
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            spacing: 12

            // The search box, its symbol and a bare text input with the
            // placeholder the style would draw (a styled field costs the
            // window's first frame more): the input is an editable text to
            // a screen reader, named by its placeholder.
            Rectangle {
                implicitWidth: 240
                implicitHeight: Math.max(14, searchField.implicitHeight) + 4
                radius: 10
                color: area.palette.base
                border.color: area.palette.mid
                border.width: 0.5
                Image {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(14, 14)
                    source: "image://symbol/magnifyingglass?color=" + encodeURIComponent(area.palette.placeholderText)
                }
                TextInput {
                    id: searchField
                    objectName: "searchField"
                    property string placeholderText: area.editor.searchPlaceholder
                    x: 32
                    width: parent.width - 42
                    anchors.verticalCenter: parent.verticalCenter
                    rightPadding: 4
                    topPadding: 5
                    bottomPadding: 5
                    verticalAlignment: TextInput.AlignVCenter
                    activeFocusOnTab: true
                    selectByMouse: true
                    color: area.palette.text
                    selectionColor: area.palette.highlight
                    selectedTextColor: area.palette.highlightedText
                    text: area.editor.searchText
                    onTextEdited: area.editor.searchText = text
                    // Named for what it searches, without the placeholder's ellipsis.
                    Accessible.name: placeholderText.replace(/\.+$/, "")
                    Accessible.description: placeholderText
                    Text {
                        y: searchField.topPadding
                        width: searchField.width - searchField.rightPadding
                        height: searchField.height - searchField.topPadding - searchField.bottomPadding
                        visible: !searchField.length && !searchField.preeditText
                        text: searchField.placeholderText
                        textFormat: Text.PlainText
                        font: searchField.font
                        color: area.palette.placeholderText
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        renderType: searchField.renderType
                    }
                }
            }
            // The tab picker, drawn with plain items (a Fusion tab bar costs
            // the window's first frame several times as much): each tab one
            // rectangle around its title, which holds its symbol, and a page
            // tab to a screen reader. The picker's one tap handler chooses the
            // tab under the point, and its tip is made while the pointer is
            // on it: a handler per tab and an attached tip cost the first
            // frame more.
            Row {
                id: tabs
                objectName: "tabPicker"
                readonly property string symbolColor: encodeURIComponent(area.palette.buttonText)
                HoverHandler { id: tabsHover }
                TapHandler {
                    onTapped: point => {
                        const tab = tabs.childAt(point.position.x, point.position.y)
                        if (tab && tab.choose)
                            tab.choose()
                    }
                }
                PageTab { index: 0; title: "Shortcuts"; symbol: "keyboard" }
                PageTab { index: 1; title: "Menus"; symbol: "filemenu.and.cursorarrow" }
                PageTab { index: 2; title: "Palettes"; symbol: "square.grid.3x3" }
                // No size: it moves no tab.
                Loader {
                    active: tabsHover.hovered
                    sourceComponent: ToolTip {
                        parent: tabs
                        visible: true
                        text: qsTr("Choose the main workspace: Shortcuts, Menus, or Palettes.")
                    }
                }
            }
            Item { Layout.fillWidth: true }
        }
    }
    CoachRadarBanner {
        objectName: "radarBannerSlot"
        Layout.fillWidth: true
        Layout.margins: visible ? 10 : 0
        guidance: area.editor.guidance
        model: area.editor.guidance.listBanner
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: area.palette.mid
    }
    Item {
        objectName: area.editor.workspaceHelpTarget.identifier
        Layout.fillWidth: true
        Layout.fillHeight: true
        PointerHelp {
            editor: area.editor
            identifier: area.editor.workspaceHelpTarget.identifier
        }
        Item {
            objectName: "shortcutsWorkspace"
            anchors.fill: parent
            visible: area.editor.selectedTab === 0
            ShortcutListView {
                list: area.editor.shortcutList
                anchors.left: parent.left
                anchors.right: listDivider.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
            }
            PaneDivider {
                id: listDivider
                minimum: 180
                preferred: 240
                reserve: 180
            }
            ShortcutDetailView {
                detail: area.editor.shortcutDetail
                anchors.left: listDivider.right
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
            }
        }
        // The other tabs are made when first chosen, between frames.
        StagedLoader {
            objectName: "menusWorkspace"
            anchors.fill: parent
            wanted: area.editor.selectedTab === 1
            visible: wanted
            sourceComponent: MenuListView {
                list: area.editor.menuList
                detail: area.editor.menuDetail
            }
        }
        StagedLoader {
            objectName: "palettesWorkspace"
            anchors.fill: parent
            wanted: area.editor.selectedTab === 2
            visible: wanted
            sourceComponent: PaletteListView {
                list: area.editor.paletteList
                detail: area.editor.paletteDetail
            }
        }
    }
}
