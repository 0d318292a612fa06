#include "editor/shell/EngineBridge.h"

namespace qivra::editor {

EngineBridge::EngineBridge(std::shared_ptr<QVEngine> engine, QObject* parent)
    : QObject(parent), engine_(engine) {
    if (!engine) return;
    storeSubscription_ = engine->dataStore.stream().subscribe(
        [this](const DataStore&) { Q_EMIT dataStoreChanged(); });
    runningSubscription_ =
        engine->isRunning.stream().subscribe([this](const bool& on) { Q_EMIT runningChanged(on); });
}

EngineBridge::~EngineBridge() {
    if (auto engine = engine_.lock()) {
        engine->dataStore.stream().unsubscribe(storeSubscription_);
        engine->isRunning.stream().unsubscribe(runningSubscription_);
    }
}

bool EngineBridge::running() const {
    auto engine = engine_.lock();
    return engine && engine->isRunning.value();
}

}  // namespace qivra::editor
