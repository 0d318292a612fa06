#include "platform/qt/OnDemandQmlEngine.h"

#include <QQmlEngine>
#include <QThread>

namespace qivra::platform {

OnDemandQmlEngine::OnDemandQmlEngine(std::function<void(QQmlEngine&)> prepare)
    : prepare_(std::move(prepare)) {}

std::shared_ptr<QQmlEngine> OnDemandQmlEngine::acquire() {
    if (auto engine = current_.lock()) return engine;
    std::shared_ptr<QQmlEngine> engine(new QQmlEngine, [](QQmlEngine* released) {
        // A window's own deleteLater is queued before this: it goes first.
        if (QThread::currentThread()->loopLevel() > 0)
            released->deleteLater();
        else
            delete released;
    });
    if (prepare_) prepare_(*engine);
    current_ = engine;
    return engine;
}

std::shared_ptr<QQmlEngine> QmlEngineSource::acquire() const {
    if (onDemand_) return onDemand_->acquire();
    return {kept_, [](QQmlEngine*) {}};
}

}  // namespace qivra::platform
