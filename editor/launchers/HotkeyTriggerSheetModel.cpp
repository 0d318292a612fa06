#include "editor/launchers/HotkeyTriggerSheetModel.h"

#include <algorithm>

namespace qivra::editor {

HotkeyTriggerSheetModel::HotkeyTriggerSheetModel(Dependencies dependencies, EntityID shortcutID,
                                                 QObject* parent)
    : QObject(parent),
      engine_(std::move(dependencies.engine)),
      alerts_(dependencies.alerts),
      dismiss_(std::move(dependencies.dismiss)),
      shortcutID_(shortcutID),
      keys_(dependencies.keys),
      recorder_({{[this] { return keycode_; },
                  [this](std::int64_t value) {
                      keycode_ = value;
                      Q_EMIT changed();
                  }},
                 {[this] { return modifiers_; },
                  [this](std::uint64_t value) {
                      modifiers_ = value;
                      Q_EMIT changed();
                  }}},
                true, std::move(dependencies.keys), dependencies.recorderKeys,
                engine_->hotkeyRecording(), dependencies.alerts) {}

QString HotkeyTriggerSheetModel::conflictText() const {
    if (!addEnabled() || !engine_->dataStore->preferences.hotkeyConflictAlert) return {};
    const DataStore& store = *engine_->dataStore;
    std::string names;
    for (const auto& shortcut : store.shortcuts) {
        if (shortcut.id == shortcutID_) continue;
        const bool taken = std::any_of(
            shortcut.launchers.begin(), shortcut.launchers.end(), [&](const auto& reference) {
                const auto launcher = store.launcher(reference.launcherID);
                const auto* hotkey =
                    launcher ? std::get_if<HotkeyTrigger>(&launcher->trigger) : nullptr;
                return hotkey && !hotkey->isSequence() && hotkey->keycode == keycode_ &&
                       hotkey->modifiers == modifiers_;
            });
        if (!taken) continue;
        if (!names.empty()) names += ", ";
        names += "\u201c" + shortcut.name + "\u201d";
    }
    if (names.empty()) return {};
    return QString::fromStdString(keys_.displayString(keycode_, modifiers_) + " also starts " +
                                  names + ".");
}

void HotkeyTriggerSheetModel::add() {
    if (!addEnabled()) return;
    HotkeyTrigger trigger{.keycode = keycode_, .modifiers = modifiers_};
    trigger.sequenceTimeout = 0.5f;
    try {
        // The store's counter, past any identifier a launcher already has;
        // a full counter refuses and changes nothing.
        engine_->dataStore.edit([&](DataStore& store) {
            const EntityID id = store.nextLauncher();
            store.linkLauncher(Launcher{.id = id, .trigger = trigger}, shortcutID_);
        });
    } catch (const IdentifierExhausted& error) {
        alerts_.showNothingCreated(error.what());
        return;
    }
    engine_->noteDataStoreEdited();
    recorder_.disappeared();
    if (dismiss_) dismiss_();
}

void HotkeyTriggerSheetModel::cancel() {
    recorder_.disappeared();
    if (dismiss_) dismiss_();
}

}  // namespace qivra::editor
