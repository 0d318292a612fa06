import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The segmented sub-tab bar of General and Speech; `marked` -1 marks none.
Item {
    id: bar

    property var segments: []
    property int marked: -1
    signal chosen(int index)

    implicitHeight: 52

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 0

        Repeater {
            model: bar.segments
            delegate: Button {
                required property string modelData
                required property int index
                objectName: "prefsSegment_" + modelData
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: modelData
                checkable: true
                checked: bar.marked === index
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.description: qsTr("Show the %1 pane").arg(modelData)
                onClicked: {
                    checked = Qt.binding(() => bar.marked === index)
                    bar.chosen(index)
                }
            }
        }
    }
}
