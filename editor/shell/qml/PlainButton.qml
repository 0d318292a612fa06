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

    activeFocusOnTab: true
    ToolTip.visible: tip !== "" && hovered
    ToolTip.text: tip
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
    }
}
