import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The AI canvas: a toolbar, then its elements in a lazy column or, while
// it has none, what it is for. Embedded beside the coach it is compact and
// offers the canvas area; standalone it counts, copies and shows a demo.
Rectangle {
    id: view

    required property var model
    readonly property var canvas: model.canvas
    readonly property bool embedded: model.embedded
    readonly property int pad: embedded ? 10 : 12

    implicitWidth: embedded ? 280 : 400
    color: palette.base

    // Rows stay lazy; a change of the count shows the last row at the
    // bottom once the rows are taller than the view.
    function showLastRow() {
        if (rows.contentHeight + rows.topMargin + rows.bottomMargin <= rows.height)
            return rows.positionViewAtBeginning()
        const from = rows.contentY
        rows.positionViewAtEnd()
        if (rows.contentY === from) return
        scroll.to = rows.contentY
        rows.contentY = from
        scroll.restart()
    }
    NumberAnimation {
        id: scroll
        target: rows
        property: "contentY"
        duration: 250
        easing.type: Easing.InOutQuad
    }
    function shown() { if (visible) model.appeared(); else model.disappeared() }
    onVisibleChanged: shown()
    Component.onCompleted: shown()
    Component.onDestruction: model.disappeared()
    Connections {
        target: view.model
        function onScrollToEndRequested() { Qt.callLater(view.showLastRow) }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            leftPadding: view.pad + 2
            rightPadding: view.pad + 2
            topPadding: view.embedded ? 6 : 8
            bottomPadding: view.embedded ? 6 : 8
            RowLayout {
                anchors.fill: parent
                spacing: 8
                Image {
                    sourceSize: Qt.size(16, 16)
                    source: "image://symbol/paintbrush.pointed.fill?color=" + encodeURIComponent("#9141ac")
                }
                Label {
                    objectName: "canvasTitle"
                    Layout.fillWidth: true
                    text: view.canvas.title
                    font.pixelSize: view.embedded ? 13 : 15
                    font.weight: Font.DemiBold
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "canvasCount"
                    visible: !view.embedded
                    text: view.model.countText
                    font.pixelSize: 11
                    color: view.palette.placeholderText
                }
                ToolButton {
                    objectName: "canvasFullScreen"
                    visible: view.embedded
                    icon.source: "image://symbol/arrow.up.left.and.arrow.down.right"
                    Accessible.name: qsTr("Open AI Canvas full screen")
                    ToolTip.visible: hovered
                    ToolTip.text: Accessible.name
                    onClicked: view.model.openFullScreen()
                }
                ToolButton {
                    objectName: "canvasClear"
                    icon.source: "image://symbol/trash"
                    Accessible.name: qsTr("Clear canvas")
                    ToolTip.visible: hovered
                    ToolTip.text: Accessible.name
                    onClicked: view.model.clear()
                }
                ToolButton {
                    objectName: "canvasCopy"
                    visible: !view.embedded
                    icon.source: "image://symbol/square.and.arrow.up"
                    Accessible.name: qsTr("Copy canvas content to clipboard")
                    ToolTip.visible: hovered
                    ToolTip.text: Accessible.name
                    onClicked: view.model.copyAsText()
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: view.palette.mid }

        // The rows keep their size while empty, so a scroll is measured
        // against the height they show in.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Made only while the canvas is empty.
            Loader {
                objectName: "canvasEmptyState"
                active: view.canvas.count === 0
                visible: active
                anchors.fill: parent
                anchors.leftMargin: view.embedded ? 12 : 0
                anchors.rightMargin: view.embedded ? 12 : 0
                sourceComponent: ColumnLayout {
                    spacing: 16
                    Item { Layout.fillHeight: true }
                    Image {
                        Layout.alignment: Qt.AlignHCenter
                        sourceSize: view.embedded ? Qt.size(36, 36) : Qt.size(48, 48)
                        source: "image://symbol/paintbrush.pointed?color=" + encodeURIComponent(view.palette.mid)
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("AI Canvas")
                        font.pixelSize: view.embedded ? 15 : 20
                        font.weight: view.embedded ? Font.DemiBold : Font.Normal
                        color: view.palette.placeholderText
                    }
                    Label {
                        Layout.fillWidth: true
                        text: view.model.emptyMessage
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: view.palette.placeholderText
                        opacity: 0.8
                    }
                    Button {
                        objectName: "canvasShowDemo"
                        visible: !view.embedded
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("Show Demo")
                        Accessible.name: qsTr("Show demo content on the canvas")
                        // Later: the demo removes this button.
                        onClicked: Qt.callLater(view.model.showDemo)
                    }
                    Item { Layout.fillHeight: true }
                }
            }

            ListView {
                id: rows
                objectName: "canvasRows"
                anchors.fill: parent
                visible: view.canvas.count > 0
                clip: true
                model: view.canvas
                spacing: 8
                topMargin: 12
                bottomMargin: 12
                // Rows are made as they scroll in, none ahead.
                cacheBuffer: 0
                ScrollBar.vertical: ScrollBar {}
                delegate: CanvasElementRow {
                    width: rows.width - 24
                    x: 12
                    onActionPressed: identifier => view.canvas.performAction(identifier)
                }
            }
        }
    }
}
