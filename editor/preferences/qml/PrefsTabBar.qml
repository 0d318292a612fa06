import QtQuick

// The Preferences window's primary tabs: one per entry of `tabs`
// ({title, icon}), the selected one filled with the accent colour. Drawn
// with plain items, as the editor's list rows are: the bar is in the
// window's first frame, and a templated button per tab cost several times
// what the rest of that frame does. The fill, the focus ring and the mouse
// are the bar's, one each, so a tab is its title with its icon on it.
Rectangle {
    id: bar

    property var tabs: []
    property int selected: 0
    signal chosen(int index)

    // Read once: each read of `tabs` reads the list again.
    readonly property int count: tabs.length
    // From the bar's own width rather than the row's anchors, which are
    // applied only after the tabs are made: a title is laid out once.
    readonly property real tabWidth: (width - 8) / Math.max(1, count)
    // The tab with the keyboard focus, -1 for none.
    property int focusedTab: -1

    color: palette.window

    // Placed by index rather than by a positioner, and sized once.
    Item {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        anchors.topMargin: 6
        anchors.bottomMargin: 6

        Rectangle {
            visible: bar.selected >= 0 && bar.selected < bar.count
            x: bar.selected * bar.tabWidth + 1
            width: bar.tabWidth - 1
            height: row.height
            radius: 6
            color: bar.palette.highlight
        }
        Rectangle {
            visible: bar.focusedTab >= 0
            x: bar.focusedTab * bar.tabWidth + 1
            width: bar.tabWidth - 1
            height: row.height
            radius: 6
            color: "transparent"
            border.width: 2
            border.color: bar.palette.highlight
        }
        MouseArea {
            anchors.fill: parent
            onClicked: mouse => bar.chosen(Math.min(bar.count - 1,
                                                    Math.floor(mouse.x / bar.tabWidth)))
        }

        Repeater {
            model: bar.tabs
            // The title is the tab, for the keyboard and the screen reader;
            // the icon and the separator before it hang on it.
            delegate: Text {
                id: tab

                required property var modelData
                required property int index
                readonly property bool isSelected: bar.selected === index

                objectName: "prefsTab_" + modelData.title
                x: index * bar.tabWidth + 2
                y: (row.height - 32) / 2 + 18
                width: bar.tabWidth - 4
                height: 14
                horizontalAlignment: Text.AlignHCenter
                text: modelData.title
                font.pixelSize: 11
                font.weight: isSelected ? Font.DemiBold : Font.Normal
                color: isSelected ? "#ffffff" : bar.palette.windowText
                elide: Text.ElideRight
                activeFocusOnTab: true
                onActiveFocusChanged: {
                    if (activeFocus)
                        bar.focusedTab = index
                    else if (bar.focusedTab === index)
                        bar.focusedTab = -1
                }
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title
                Accessible.description: qsTr("Show the %1 preferences").arg(modelData.title)
                Accessible.selected: isSelected
                Accessible.onPressAction: bar.chosen(index)
                Keys.onSpacePressed: bar.chosen(index)

                Rectangle {
                    visible: tab.index > 0
                    x: -2
                    y: row.height / 2 - tab.y - 14
                    width: 1
                    height: 28
                    opacity: 0.4
                    color: bar.palette.mid
                }
                Image {
                    x: (tab.width - 16) / 2
                    y: -18
                    width: 16
                    height: 16
                    sourceSize: Qt.size(16, 16)
                    source: "image://symbol/" + tab.modelData.icon + "?color="
                            + encodeURIComponent(tab.isSelected ? "#ffffff" : bar.palette.windowText)
                }
            }
        }
    }
}
