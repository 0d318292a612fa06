#pragma once

#include <functional>
#include <memory>

class QQmlEngine;

namespace qivra::platform {

// A QML engine made when a window first needs one and released once no
// window holds it, so a process waiting in the tray keeps no engine (nor
// the graphics context its windows bring). Windows that share it hold what
// `acquire` returns for as long as they exist. Main thread only.
class OnDemandQmlEngine {
public:
    // `prepare` readies each new engine (image providers) before QML loads;
    // `released` runs on the loop after an engine and its windows were
    // deleted and the freed heap handed back.
    explicit OnDemandQmlEngine(std::function<void(QQmlEngine&)> prepare = {},
                               std::function<void()> released = {});
    OnDemandQmlEngine(const OnDemandQmlEngine&) = delete;
    OnDemandQmlEngine& operator=(const OnDemandQmlEngine&) = delete;

    // The engine, made when none is held. It is released when the last
    // holder lets go: on the event loop's next turn while the loop runs, so
    // the windows deleted before it (deleteLater) go first.
    std::shared_ptr<QQmlEngine> acquire();
    // Whether an engine exists now.
    bool exists() const { return !current_.expired(); }

private:
    std::function<void(QQmlEngine&)> prepare_;
    std::function<void()> released_;
    std::weak_ptr<QQmlEngine> current_;
};

// Where a window takes its engine from: an OnDemandQmlEngine, or an engine
// that lives elsewhere for longer than the window (tests, benchmarks).
class QmlEngineSource {
public:
    QmlEngineSource(OnDemandQmlEngine& onDemand) : onDemand_(&onDemand) {}
    QmlEngineSource(QQmlEngine& kept) : kept_(&kept) {}

    std::shared_ptr<QQmlEngine> acquire() const;

private:
    OnDemandQmlEngine* onDemand_ = nullptr;
    QQmlEngine* kept_ = nullptr;
};

}  // namespace qivra::platform
