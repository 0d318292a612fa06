#include "editor/launchers/HotkeyTriggerSheetModel.h"

namespace qivra::editor {

HotkeyTriggerSheetModel::HotkeyTriggerSheetModel(Dependencies dependencies, EntityID shortcutID,
                                                 QObject* parent)
    : QObject(parent),
      engine_(std::move(dependencies.engine)),
      alerts_(dependencies.alerts),
      dismiss_(std::move(dependencies.dismiss)),
      shortcutID_(shortcutID),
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
                dependencies.alerts) {}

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
