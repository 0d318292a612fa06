#pragma once

#include <QObject>
#include <memory>

#include "engine/QVEngine.h"

namespace qivra::editor {

// The engine's published state as Qt signals, for view models and QML. Holds
// the engine weakly; unsubscribes when destroyed. Main thread only.
class EngineBridge final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit EngineBridge(std::shared_ptr<QVEngine> engine, QObject* parent = nullptr);
    ~EngineBridge() override;

    std::shared_ptr<QVEngine> engine() const { return engine_.lock(); }
    bool running() const;

Q_SIGNALS:
    // The data store changed (any edit, a reload).
    void dataStoreChanged();
    void runningChanged(bool running);

private:
    std::weak_ptr<QVEngine> engine_;
    Signal<DataStore>::SubscriptionId storeSubscription_ = 0;
    Signal<bool>::SubscriptionId runningSubscription_ = 0;
};

}  // namespace qivra::editor
