import QtQuick

// A segmented bar (the sub-tabs of General and Speech, the Speech area's
// mode switch); `marked` -1 marks none. Drawn with plain items: it is in
// its window's first frame. The marking, the focus ring and the mouse are
// the bar's, one each, so a segment is its title alone.
Item {
    id: bar

    property var segments: []
    property int marked: -1
    // What choosing a segment does, "%1" its name.
    property string segmentHelp: qsTr("Show the %1 pane")
    property int sideMargin: 24
    property int endMargin: 10
    signal chosen(int index)

    // Read once: each read of `segments` reads the list again.
    readonly property int count: segments.length
    // From the bar's own width rather than the frame's anchors, which are
    // applied only after the segments are made: a title is laid out once.
    readonly property real segmentWidth: (width - 2 * sideMargin) / Math.max(1, count)
    // The segment with the keyboard focus, -1 for none.
    property int focusedSegment: -1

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

        Rectangle {
            visible: bar.marked >= 0 && bar.marked < bar.count
            x: bar.marked * bar.segmentWidth + 1
            y: 1
            width: bar.segmentWidth - 2
            height: frame.height - 2
            radius: 5
            color: bar.palette.highlight
        }
        Rectangle {
            visible: bar.focusedSegment >= 0
            x: bar.focusedSegment * bar.segmentWidth + 1
            y: 1
            width: bar.segmentWidth - 2
            height: frame.height - 2
            radius: 5
            color: "transparent"
            border.width: 2
            border.color: bar.palette.highlight
        }
        MouseArea {
            anchors.fill: parent
            onClicked: mouse => bar.chosen(Math.min(bar.count - 1,
                                                    Math.floor(mouse.x / bar.segmentWidth)))
        }

        Repeater {
            model: bar.segments
            // The title is the segment, for the keyboard and the screen
            // reader; the separator before it hangs on it.
            delegate: Text {
                id: segment

                required property string modelData
                required property int index
                readonly property bool isMarked: bar.marked === index

                objectName: "prefsSegment_" + modelData
                x: index * bar.segmentWidth + 4
                width: bar.segmentWidth - 8
                height: bar.height - 2 * bar.endMargin
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: modelData
                color: isMarked ? bar.palette.highlightedText : bar.palette.buttonText
                elide: Text.ElideRight
                activeFocusOnTab: true
                onActiveFocusChanged: {
                    if (activeFocus)
                        bar.focusedSegment = index
                    else if (bar.focusedSegment === index)
                        bar.focusedSegment = -1
                }
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.description: bar.segmentHelp.arg(modelData)
                Accessible.selected: isMarked
                Accessible.onPressAction: bar.chosen(index)
                Keys.onSpacePressed: bar.chosen(index)

                Rectangle {
                    visible: segment.index > 0
                    x: -4
                    width: 1
                    height: segment.height
                    color: bar.palette.mid
                }
            }
        }
    }
}
