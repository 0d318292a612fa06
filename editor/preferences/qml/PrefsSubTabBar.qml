import QtQuick

// A segmented bar (the sub-tabs of General and Speech, the Speech area's
// mode switch); `marked` -1 marks none. Drawn with plain items: it is in
// its window's first frame.
Item {
    id: bar

    property var segments: []
    property int marked: -1
    // What choosing a segment does, "%1" its name.
    property string segmentHelp: qsTr("Show the %1 pane")
    property int sideMargin: 24
    property int endMargin: 10
    signal chosen(int index)

    implicitHeight: 32 + 2 * endMargin

    Rectangle {
        id: frame
        anchors.fill: parent
        anchors.leftMargin: bar.sideMargin
        anchors.rightMargin: bar.sideMargin
        anchors.topMargin: bar.endMargin
        anchors.bottomMargin: bar.endMargin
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
                    Accessible.description: bar.segmentHelp.arg(modelData)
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
