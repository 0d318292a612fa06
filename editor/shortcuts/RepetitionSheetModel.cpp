#include "editor/shortcuts/RepetitionSheetModel.h"

#include <algorithm>

#include "models/store/RecordLookup.h"

namespace qivra::editor {

const QStringList& resultActionLabels() {
    static const QStringList labels{"Continue shortcut", "Log & continue", "Message & continue",
                                    "Stop shortcut",     "Log & stop",     "Message & stop",
                                    "Ask what to do"};
    return labels;
}

namespace {

ActionReference* referenceAt(DataStore& store, EntityID shortcutID, int index) {
    Shortcut* shortcut = store::firstWithID(store.shortcuts, shortcutID);
    return shortcut && index >= 0 && index < static_cast<int>(shortcut->actions.size())
               ? &shortcut->actions[static_cast<std::size_t>(index)]
               : nullptr;
}

}  // namespace

RepetitionSheetModel::RepetitionSheetModel(std::shared_ptr<QVEngine> engine, EntityID shortcutID,
                                           int index, std::function<void()> dismiss,
                                           QObject* parent)
    : QObject(parent),
      engine_(std::move(engine)),
      shortcutID_(shortcutID),
      index_(index),
      dismiss_(std::move(dismiss)) {
    DataStore store = *engine_->dataStore;
    const ActionReference* reference = referenceAt(store, shortcutID_, index_);
    if (!reference) return;
    const RunParams run = reference->runParams.value_or(RunParams{});
    untilStopped_ = run.repeatCount < 0;
    count_ = static_cast<int>(std::clamp<std::int64_t>(run.repeatCount, 1, 1'000'000));
    pause_ = std::max(0.0f, run.repeatPause);
    const ResultParams result = reference->resultParams.value_or(ResultParams{});
    onSuccess_ = static_cast<int>(result.onSuccess);
    onFailure_ = static_cast<int>(result.onFailure);
    delay_ = result.delay;
}

void RepetitionSheetModel::save() {
    engine_->dataStore.edit([this](DataStore& store) {
        ActionReference* reference = referenceAt(store, shortcutID_, index_);
        if (!reference) return;
        reference->runParams = RunParams{untilStopped_ ? -1 : std::max(count_, 1),
                                         static_cast<float>(std::max(pause_, 0.0))};
        reference->resultParams =
            ResultParams{resultActionFromRaw(onSuccess_).value_or(ResultAction::continueNext),
                         resultActionFromRaw(onFailure_).value_or(ResultAction::stop),
                         static_cast<float>(std::max(delay_, 0.0))};
    });
    engine_->schedulePersistChanges();
    dismiss_();
}

void RepetitionSheetModel::cancel() {
    dismiss_();
}

}  // namespace qivra::editor
