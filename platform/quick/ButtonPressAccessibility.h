#pragma once

namespace qivra::platform {

// Makes a screen reader's Press (AT-SPI's "Press", Orca's activate key) on
// any Qt Quick Controls button (Button, ToolButton, CheckBox, RadioButton,
// Switch, MenuItem, ItemDelegate, every AbstractButton) act as a click: the
// button is pressed and released as Space does, so it toggles when
// checkable and emits `clicked` (a menu item is triggered). On a checkable
// button the Toggle action does the same. Qt 6.4's own interface answers Press on these
// controls only when their QML handles `Accessible.onPressAction`, so QML
// files do not repeat that for their buttons. A disabled button ignores
// it, as it ignores a click. Idempotent; call on the main thread once Qt
// Quick and its templates are loaded, before the first window shows.
void installButtonPressAccessibility();

}  // namespace qivra::platform
