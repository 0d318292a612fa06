import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The AI canvas: a toolbar, then its elements in a lazy column or, while
// it has none, what it is for. Embedded beside the coach it is compact and
// offers the canvas area; standalone it counts and copies.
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
    // A borderless symbol button of the bar, named by what it does.
    component BarButton: Rectangle {
        id: button
        property string symbol
        property string help
        signal activated()
        implicitWidth: 26
        implicitHeight: 26
        radius: 5
        color: press.pressed ? Qt.rgba(0.5, 0.5, 0.5, 0.3) : hover.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.15)
                                                                          : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: help
        Accessible.onPressAction: activated()
        Image {
            anchors.centerIn: parent
            sourceSize: Qt.size(16, 16)
            source: "image://symbol/" + button.symbol + "?color=" + encodeURIComponent(view.palette.windowText)
        }
        HoverHandler { id: hover }
        TapHandler { id: press; onTapped: button.activated() }
        Loader {
            active: hover.hovered
            sourceComponent: ToolTip { visible: true; delay: 600; text: button.help }
        }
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

        // The bar: drawn items rather than controls, so that the canvas's
        // first frame stays light.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: bar.implicitHeight + 2 * (view.embedded ? 6 : 8)
            color: view.palette.window
            RowLayout {
                id: bar
                anchors.fill: parent
                anchors.leftMargin: view.pad + 2
                anchors.rightMargin: view.pad + 2
                spacing: 8
                Image {
                    sourceSize: Qt.size(16, 16)
                    source: "image://symbol/paintbrush.pointed.fill?color=" + encodeURIComponent("#9141ac")
                }
                Text {
                    objectName: "canvasTitle"
                    Layout.fillWidth: true
                    text: view.canvas.title
                    font.pixelSize: view.embedded ? 13 : 15
                    font.weight: Font.DemiBold
                    color: view.palette.windowText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "canvasCount"
                    visible: !view.embedded
                    text: view.model.countText
                    font.pixelSize: 11
                    color: view.palette.placeholderText
                }
                BarButton {
                    objectName: "canvasFullScreen"
                    visible: view.embedded
                    symbol: "arrow.up.left.and.arrow.down.right"
                    help: qsTr("Open AI Canvas full screen")
                    onActivated: view.model.openFullScreen()
                }
                BarButton {
                    objectName: "canvasClear"
                    symbol: "trash"
                    help: qsTr("Clear canvas")
                    onActivated: view.model.clear()
                }
                BarButton {
                    objectName: "canvasCopy"
                    visible: !view.embedded
                    symbol: "square.and.arrow.up"
                    help: qsTr("Copy canvas content to clipboard")
                    onActivated: view.model.copyAsText()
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
                    Item { Layout.fillHeight: true }
                }
            }

            HoverHandler { id: rowsHover }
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
                // The scroll bar shows only while the pointer is on the rows
                // or they move, so it is made the first time that happens.
                readonly property bool scrollBarWanted: rowsHover.hovered || moving
                onScrollBarWantedChanged: {
                    if (scrollBarWanted && !ScrollBar.vertical)
                        ScrollBar.vertical = scrollBarMaker.createObject(rows)
                }
                Component {
                    id: scrollBarMaker
                    ScrollBar { objectName: "canvasScrollBar" }
                }
                delegate: CanvasElementRows {
                    rowWidth: rows.width - 24
                    rowX: 12
                    palette: view.palette
                    onActionPressed: identifier => view.canvas.performAction(identifier)
                }
            }
        }
    }
}
