import QtQuick
import QtQuick.Controls

// A button drawn with plain items and its own tap and hover handlers: a
// templated control per button costs a window's first frame several times as
// much. `tip` is its tooltip and accessible name; it is pressed by a tap, by
// Space and by a screen reader's press action. What it shows is its children.
Item {
    id: button

    property string tip
    readonly property alias pressed: tap.pressed
    readonly property alias hovered: hover.hovered

    signal clicked()

    // The tip is shown while the pointer rests on the button. Set when the
    // hover or the tip changes rather than bound: a binding would make the
    // tip's attached object with every button, for the window's first frame.
    function showTip() {
        ToolTip.text = tip
        ToolTip.visible = hover.hovered && tip !== ""
    }
    onTipChanged: if (hover.hovered) showTip()

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: if (enabled) button.clicked()
    Keys.onSpacePressed: button.clicked()

    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
    HoverHandler {
        id: hover
        onHoveredChanged: button.showTip()
    }
}
