#include "platform/quick/OnDemandQmlEngine.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QThread>

#include "platform/memory/FreedMemory.h"

namespace qivra::platform {

OnDemandQmlEngine::OnDemandQmlEngine(std::function<void(QQmlEngine&)> prepare,
                                     std::function<void()> released)
    : prepare_(std::move(prepare)), released_(std::move(released)) {}

std::shared_ptr<QQmlEngine> OnDemandQmlEngine::acquire() {
    if (auto engine = current_.lock()) return engine;
    std::shared_ptr<QQmlEngine> engine(new QQmlEngine, [after = released_](QQmlEngine* released) {
        if (QThread::currentThread()->loopLevel() == 0) {
            delete released;
            return;
        }
        // A window's own deleteLater is queued before this: it goes first.
        released->deleteLater();
        // Then the heap the engine and its windows freed goes back to the
        // system, rather than staying with the idle process.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [after] {
                releaseFreedMemory();
                if (after) after();
            },
            Qt::QueuedConnection);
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
