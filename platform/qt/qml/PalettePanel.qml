import QtQuick
import QtQuick.Window

// One palette: its title strip (name, close button; a drag moves the
// window, a click gives the palette the keys) above a grid of buttons laid
// out by the model. A button's tip is a window of its own below the
// pointer that lets clicks through: a popup inside the palette's small
// window would lie over the buttons and take the click meant for one.
Rectangle {
    id: root
    required property QtObject panel

    color: "#f6f6f6"
    border.color: "#a0a0a0"
    border.width: 1

    Rectangle {
        id: strip
        readonly property string keysHelp:
            qsTr("Click to work the palette with the keys: the arrows or Tab move, Return or Space runs, Escape gives the keys back")
        width: parent.width
        height: root.panel.titleHeight
        color: "#dedede"
        Accessible.role: Accessible.TitleBar
        Accessible.name: root.panel.title
        Accessible.description: keysHelp

        Text {
            x: 6
            width: parent.width - close.width - 10
            anchors.verticalCenter: parent.verticalCenter
            text: root.panel.title
            elide: Text.ElideRight
            font.pixelSize: 12
            color: "#202020"
        }
        // A drag moves the window; a click without one takes the keys.
        MouseArea {
            property point pressedAt
            property bool moved: false
            anchors.fill: parent
            hoverEnabled: true
            onPressed: mouse => {
                pressedAt = Qt.point(mouse.x, mouse.y)
                moved = false
                tip.leave(strip)
            }
            onPositionChanged: mouse => {
                if (!pressed || moved) return
                const distance = Qt.styleHints.startDragDistance
                if (Math.abs(mouse.x - pressedAt.x) > distance || Math.abs(mouse.y - pressedAt.y) > distance) {
                    moved = true
                    root.panel.startMove()
                }
            }
            onClicked: if (!moved) root.panel.takeKeys()
            onContainsMouseChanged: containsMouse ? tip.rest(strip, strip.keysHelp) : tip.leave(strip)
        }
        Rectangle {
            id: close
            objectName: "closeButton"
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Close palette")
            Accessible.onPressAction: root.panel.close()
            width: 18
            height: 18
            radius: 9
            anchors.right: parent.right
            anchors.rightMargin: 3
            anchors.verticalCenter: parent.verticalCenter
            color: closeArea.containsMouse ? "#c8c8c8" : "transparent"
            Text {
                anchors.centerIn: parent
                text: "\u2715"
                font.pixelSize: 11
                color: "#404040"
            }
            MouseArea {
                id: closeArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.panel.close()
            }
        }
    }

    Item {
        y: strip.height
        width: parent.width
        height: parent.height - strip.height
        clip: true

        Repeater {
            model: root.panel
            delegate: Rectangle {
                id: button
                required property int index
                required property real frameX
                required property real frameY
                required property real frameWidth
                required property real frameHeight
                required property string title
                required property string tooltip
                required property string imagePosition
                required property real imageSize
                required property string imageUrl
                required property real fontSize

                // The metrics leave 2 points around the image and the title.
                readonly property real gap: 1
                readonly property bool showsImage: imagePosition !== "none" && imageUrl !== ""
                readonly property bool sideways: imagePosition === "left" || imagePosition === "right"
                readonly property bool stacked: imagePosition === "above" || imagePosition === "below"
                readonly property real textWidth: label.visible
                    ? Math.min(label.implicitWidth, width - (showsImage && sideways ? imageSize + gap : 0))
                    : 0
                readonly property real textHeight: label.visible ? label.implicitHeight : 0

                objectName: "paletteButton" + index
                // The item's name, shown or not, names the button; a
                // screen reader's press runs it as a click does.
                Accessible.role: Accessible.Button
                Accessible.name: tooltip
                Accessible.onPressAction: root.panel.click(button.index)
                x: frameX
                y: frameY
                width: frameWidth
                height: frameHeight
                radius: 4
                color: area.pressed ? "#c9d3e6" : area.containsMouse ? "#e2e8f3" : "transparent"
                // The focus ring, while the palette holds the keys.
                border.color: "#3b6fd4"
                border.width: root.panel.keyRow === index ? 2 : 0
                Accessible.focused: root.panel.keyRow === index

                Image {
                    id: icon
                    visible: button.showsImage
                    source: button.imageUrl
                    width: button.imageSize
                    height: button.imageSize
                    sourceSize.width: button.imageSize * 2
                    sourceSize.height: button.imageSize * 2
                    x: button.sideways
                       ? (button.imagePosition === "left"
                          ? (button.width - width - button.gap - button.textWidth) / 2
                          : (button.width + button.textWidth + button.gap - width) / 2)
                       : (button.width - width) / 2
                    y: button.stacked
                       ? (button.imagePosition === "above"
                          ? (button.height - height - button.gap - button.textHeight) / 2
                          : (button.height + button.textHeight + button.gap - height) / 2)
                       : (button.height - height) / 2
                }
                Text {
                    id: label
                    visible: button.title !== ""
                    text: button.title
                    width: button.textWidth
                    elide: Text.ElideRight
                    font.pointSize: button.fontSize
                    color: "#202020"
                    x: !button.showsImage || !button.sideways
                       ? (button.width - width) / 2
                       : (button.imagePosition === "left"
                          ? icon.x + icon.width + button.gap
                          : icon.x - button.gap - width)
                    y: !button.showsImage || !button.stacked
                       ? (button.height - height) / 2
                       : (button.imagePosition === "above"
                          ? icon.y + icon.height + button.gap
                          : icon.y - button.gap - height)
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.panel.click(button.index)
                    onContainsMouseChanged: containsMouse ? tip.rest(button, button.tooltip) : tip.leave(button)
                    onPressed: tip.leave(button)
                }
            }
        }
    }

    Window {
        id: tip
        objectName: "paletteTip"
        property Item over: null
        property string text: ""

        // The pointer rests on `item`: its tip shows after a moment.
        function rest(item, text) {
            over = item
            tip.text = text
            visible = false
            if (text !== "") delay.restart()
        }
        function leave(item) {
            if (over !== item) return
            over = null
            delay.stop()
            visible = false
        }

        flags: Qt.ToolTip | Qt.WindowTransparentForInput | Qt.WindowDoesNotAcceptFocus
        title: text
        color: "#fffbe0"
        width: tipText.implicitWidth + 10
        height: tipText.implicitHeight + 6
        Timer {
            id: delay
            interval: 700
            onTriggered: {
                if (!tip.over) return
                const below = tip.over.mapToGlobal(0, tip.over.height + 4)
                tip.x = below.x
                tip.y = below.y
                tip.visible = true
            }
        }
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.color: "#a0a0a0"
        }
        Text {
            id: tipText
            x: 5
            y: 3
            text: tip.text
            font.pixelSize: 12
            color: "#202020"
        }
    }
}
