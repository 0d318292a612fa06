#include "editor/preferences/MenusPrefsModel.h"

namespace qivra::editor {

MenusPrefsModel::MenusPrefsModel(PreferencesBinding prefs, QObject* parent)
    : PrefsPaneModel(
          std::move(prefs),
          {"menuInBar", "menuImageInBar", "menuNameInBar", "menuShowImage", "menuShowCombo"}, {},
          {}, parent) {}

void MenusPrefsModel::setDisplayedInBar(bool displayed) {
    edit([&](Preferences& edited) { edited.setMenuDisplayedInBar(displayed); });
}

}  // namespace qivra::editor
