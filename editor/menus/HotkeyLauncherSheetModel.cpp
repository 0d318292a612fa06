#include "editor/menus/HotkeyLauncherSheetModel.h"

#include "editor/menus/MenuLauncherEntries.h"
#include "editor/shell/StoreEditing.h"

namespace qivra::editor {

HotkeyLauncherSheetModel::HotkeyLauncherSheetModel(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      deps_(std::move(dependencies)),
      recorder_({{[this] { return keycode_; },
                  [this](std::int64_t code) {
                      keycode_ = code;
                      Q_EMIT changed();
                  }},
                 {[this] { return modifiers_; },
                  [this](std::uint64_t flags) {
                      modifiers_ = flags;
                      Q_EMIT changed();
                  }}},
                true, deps_.keys, deps_.recorderKeys, deps_.engine->hotkeyRecording(), deps_.alerts,
                this) {}

void HotkeyLauncherSheetModel::setReleaseOnly(bool on) {
    if (on == releaseOnly_) return;
    releaseOnly_ = on;
    Q_EMIT changed();
}

QString HotkeyLauncherSheetModel::currentText() const {
    if (!addEnabled()) return {};
    return "Current: " + QString::fromStdString(deps_.keys.displayString(keycode_, modifiers_)) +
           (releaseOnly_ ? " (key up)" : " (key down)");
}

void HotkeyLauncherSheetModel::add() {
    if (!addEnabled()) return;
    HotkeyTrigger trigger{
        .keycode = keycode_, .modifiers = modifiers_, .releaseOnly = releaseOnly_};
    if (editHandingOutIdentifiers(*deps_.engine, deps_.alerts, [&](DataStore& store) {
            MenuLauncherEntries::addLauncher(store, trigger, deps_.attach);
        }))
        deps_.dismiss();
}

void HotkeyLauncherSheetModel::cancel() {
    deps_.dismiss();
}

}  // namespace qivra::editor
