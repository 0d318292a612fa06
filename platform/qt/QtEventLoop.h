#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/time/EventLoop.h"
#include "platform/time/ThreadWorkers.h"

class QObject;

namespace qivra::platform {

// The program's time backend: Qt's event loop on the main thread, real
// threads for background work. Create it on the main thread once the
// QCoreApplication exists.
class QtEventLoop final : public EventLoop {
public:
    QtEventLoop();
    ~QtEventLoop() override;
    QtEventLoop(const QtEventLoop&) = delete;
    QtEventLoop& operator=(const QtEventLoop&) = delete;

    TimePoint now() const override { return clock_.now(); }
    void post(Task task) override;
    TaskId postAfter(Duration delay, Task task) override;
    bool cancel(TaskId id) override;
    bool isMainThread() const override;
    bool sleepFor(Duration duration, std::stop_token stop = {}) override;
    void async(Task task) override;
    // Wakes sleeping workers, takes no new ones and serves the main thread
    // until every worker has ended. The program calls it before the objects
    // the workers use go away; the destructor calls it too.
    void finishWorkers();

private:
    void startTimer(TaskId id, Duration delay);
    void fire(TaskId id);

    SystemClock clock_;
    const std::thread::id mainThread_;
    std::unique_ptr<QObject> receiver_;
    std::mutex mutex_;
    TaskId nextId_ = 0;
    std::map<TaskId, Task> delayed_;
    ThreadWorkers workers_;
};

}  // namespace qivra::platform
