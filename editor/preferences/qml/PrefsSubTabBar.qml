import QtQuick

// The segmented sub-tab bar of General and Speech; `marked` -1 marks none.
// Drawn with plain items, as the primary tab bar is: it is in the window's
// first frame.
Item {
    id: bar

    property var segments: []
    property int marked: -1
    signal chosen(int index)

    implicitHeight: 52

    Rectangle {
        id: frame
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        radius: 6
        color: bar.palette.button
        border.color: bar.palette.mid

        Item {
            anchors.fill: parent

            Repeater {
                model: bar.segments
                delegate: Item {
                    id: segment

                    required property string modelData
                    required property int index
                    readonly property bool isMarked: bar.marked === index

                    objectName: "prefsSegment_" + modelData
                    x: index * width
                    width: frame.width / Math.max(1, bar.segments.length)
                    height: frame.height
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData
                    Accessible.description: qsTr("Show the %1 pane").arg(modelData)
                    Accessible.selected: isMarked
                    Accessible.onPressAction: bar.chosen(index)
                    Keys.onSpacePressed: bar.chosen(index)

                    Rectangle {
                        visible: segment.index > 0
                        width: 1
                        height: parent.height
                        color: bar.palette.mid
                    }
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 1
                        radius: 5
                        visible: segment.isMarked || segment.activeFocus
                        color: segment.isMarked ? bar.palette.highlight : "transparent"
                        border.width: segment.activeFocus ? 2 : 0
                        border.color: bar.palette.highlight
                    }
                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: segment.modelData
                        color: segment.isMarked ? bar.palette.highlightedText : bar.palette.buttonText
                        elide: Text.ElideRight
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: bar.chosen(segment.index)
                    }
                }
            }
        }
    }
}
