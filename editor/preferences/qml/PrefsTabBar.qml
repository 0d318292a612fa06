import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Preferences window's primary tabs: one button per entry of `tabs`
// ({title, icon}), the selected one filled with the accent colour.
Rectangle {
    id: bar

    property var tabs: []
    property int selected: 0
    signal chosen(int index)

    color: palette.window

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 0

        Repeater {
            model: bar.tabs
            delegate: RowLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                spacing: 0

                Rectangle {
                    visible: index > 0
                    implicitWidth: 1
                    implicitHeight: 28
                    opacity: 0.4
                    color: bar.palette.mid
                }
                AbstractButton {
                    id: tabButton
                    objectName: "prefsTab_" + modelData.title
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    readonly property bool isSelected: bar.selected === index
                    text: modelData.title
                    checkable: false
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.title
                    Accessible.description: qsTr("Show the %1 preferences").arg(modelData.title)
                    onClicked: bar.chosen(index)

                    background: Rectangle {
                        radius: 6
                        color: tabButton.isSelected ? bar.palette.highlight : "transparent"
                    }
                    contentItem: ColumnLayout {
                        spacing: 2
                        Image {
                            Layout.alignment: Qt.AlignHCenter
                            sourceSize: Qt.size(16, 16)
                            source: "image://symbol/" + modelData.icon + "?color="
                                    + encodeURIComponent(tabButton.isSelected ? "#ffffff" : bar.palette.windowText)
                        }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.maximumWidth: tabButton.width - 4
                            text: modelData.title
                            font.pixelSize: 11
                            font.weight: tabButton.isSelected ? Font.DemiBold : Font.Normal
                            color: tabButton.isSelected ? "#ffffff" : bar.palette.windowText
                            elide: Text.ElideRight
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 9
                        }
                    }
                }
            }
        }
    }
}
