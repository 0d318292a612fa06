import QtQuick

// The Preferences window's primary tabs: one per entry of `tabs`
// ({title, icon}), the selected one filled with the accent colour. Drawn
// with plain items, as the editor's list rows are: the bar is in the
// window's first frame, and a templated button per tab cost several times
// what the rest of that frame does.
Rectangle {
    id: bar

    property var tabs: []
    property int selected: 0
    signal chosen(int index)

    color: palette.window

    // Placed by index rather than by a positioner, and sized once.
    Item {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        anchors.topMargin: 6
        anchors.bottomMargin: 6

        Repeater {
            model: bar.tabs
            delegate: Item {
                id: tab

                required property var modelData
                required property int index
                readonly property bool isSelected: bar.selected === index

                objectName: "prefsTab_" + modelData.title
                x: index * width
                width: row.width / Math.max(1, bar.tabs.length)
                height: row.height
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title
                Accessible.description: qsTr("Show the %1 preferences").arg(modelData.title)
                Accessible.selected: isSelected
                Accessible.onPressAction: bar.chosen(index)
                Keys.onSpacePressed: bar.chosen(index)

                Rectangle {
                    visible: tab.index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 28
                    opacity: 0.4
                    color: bar.palette.mid
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 1
                    radius: 6
                    color: tab.isSelected ? bar.palette.highlight : "transparent"
                    border.width: tab.activeFocus ? 2 : 0
                    border.color: bar.palette.highlight
                }
                Image {
                    id: icon
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: (parent.height - 32) / 2
                    width: 16
                    height: 16
                    sourceSize: Qt.size(16, 16)
                    source: "image://symbol/" + tab.modelData.icon + "?color="
                            + encodeURIComponent(tab.isSelected ? "#ffffff" : bar.palette.windowText)
                }
                Text {
                    anchors.top: icon.bottom
                    anchors.topMargin: 2
                    x: 2
                    width: tab.width - 4
                    height: 14
                    horizontalAlignment: Text.AlignHCenter
                    text: tab.modelData.title
                    font.pixelSize: 11
                    font.weight: tab.isSelected ? Font.DemiBold : Font.Normal
                    color: tab.isSelected ? "#ffffff" : bar.palette.windowText
                    elide: Text.ElideRight
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: bar.chosen(tab.index)
                }
            }
        }
    }
}
