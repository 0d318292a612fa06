import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The activity log over a LogViewModel (`log`): a search field, the
// errors-only switch and the count above the entries, oldest first, the
// newest page of them with a button for the page before.
ColumnLayout {
    id: view

    required property var log

    spacing: 0

    ToolBar {
        Layout.fillWidth: true
        padding: 8
        RowLayout {
            anchors.fill: parent
            spacing: 12
            Image {
                sourceSize: Qt.size(16, 16)
                source: "image://symbol/magnifyingglass?color=" + encodeURIComponent(view.palette.placeholderText)
            }
            TextField {
                objectName: "logSearchField"
                Layout.preferredWidth: 260
                placeholderText: qsTr("Search log...")
                Accessible.name: qsTr("Search log")
                text: view.log ? view.log.searchText : ""
                onTextEdited: view.log.searchText = text
            }
            ToolButton {
                objectName: "logErrorsOnly"
                checkable: true
                checked: view.log ? view.log.showErrorsOnly : false
                onToggled: view.log.showErrorsOnly = checked
                icon.source: "image://symbol/exclamationmark.triangle"
                Accessible.name: qsTr("Show errors only")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Show errors only")
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "logCount"
                text: view.log ? view.log.countText : ""
                font.pixelSize: 11
                color: view.palette.placeholderText
            }
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: view.palette.mid
    }
    Label {
        objectName: "logUnreadable"
        Layout.fillWidth: true
        Layout.margins: 8
        visible: text !== ""
        text: view.log ? view.log.unreadableText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: "#c01c28"
    }
    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        EmptyState {
            objectName: "logEmpty"
            anchors.centerIn: parent
            visible: view.log !== null && view.log.empty
            symbol: "list.bullet.rectangle"
            title: view.log ? view.log.emptyTitle : ""
            message: view.log ? view.log.emptyMessage : ""
        }
        ListView {
            id: list
            objectName: "logList"
            anchors.fill: parent
            anchors.margins: 8
            visible: view.log !== null && !view.log.empty
            clip: true
            model: view.log
            ScrollBar.vertical: ScrollBar {}
            header: Button {
                objectName: "logShowEarlier"
                visible: view.log !== null && view.log.hasEarlier
                height: visible ? implicitHeight : 0
                x: (list.width - width) / 2
                text: qsTr("Show Earlier Entries")
                onClicked: view.log.showEarlier()
            }
            // The newest entry is the last row: start there.
            onCountChanged: positionViewAtEnd()
            delegate: Rectangle {
                required property int index
                required property string shortcutName
                required property string message
                required property bool isError
                required property string time

                width: ListView.view.width
                implicitHeight: row.implicitHeight + 4
                color: index % 2 === 0 ? "transparent" : view.palette.alternateBase
                Accessible.role: Accessible.ListItem
                Accessible.name: (isError ? qsTr("Error: ") : "") + shortcutName + ", " + message
                RowLayout {
                    id: row
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    spacing: 10
                    Image {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 2
                        Layout.preferredWidth: 18
                        sourceSize: Qt.size(16, 16)
                        fillMode: Image.Pad
                        source: isError
                                ? "image://symbol/exclamationmark.triangle.fill?color=" + encodeURIComponent("#c01c28")
                                : "image://symbol/checkmark.circle.fill?color=" + encodeURIComponent("#26a269")
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        RowLayout {
                            Layout.fillWidth: true
                            Label {
                                Layout.fillWidth: true
                                text: shortcutName
                                textFormat: Text.PlainText
                                font.weight: Font.Medium
                                elide: Text.ElideRight
                            }
                            Label {
                                text: time
                                font.pixelSize: 10
                                color: view.palette.placeholderText
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: message
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: view.palette.placeholderText
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}
