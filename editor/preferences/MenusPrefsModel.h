#pragma once

#include "editor/preferences/PrefsPaneModel.h"

namespace qivra::editor {

// The Menus pane: how new menus show in the tray and their items.
// Switching the tray item off also switches its icon and name off, in one
// write; switching it on again leaves them off. Main thread only.
class MenusPrefsModel final : public PrefsPaneModel {
    Q_OBJECT

public:
    explicit MenusPrefsModel(PreferencesBinding prefs, QObject* parent = nullptr);

    Q_INVOKABLE void setDisplayedInBar(bool displayed);
};

}  // namespace qivra::editor
