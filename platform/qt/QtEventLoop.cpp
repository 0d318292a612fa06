#include "platform/qt/QtEventLoop.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <stdexcept>
#include <utility>

namespace qivra::platform {

QtEventLoop::QtEventLoop()
    : mainThread_(std::this_thread::get_id()), receiver_(std::make_unique<QObject>()) {
    if (QCoreApplication::instance() == nullptr)
        throw std::logic_error("QtEventLoop needs a QCoreApplication");
}

QtEventLoop::~QtEventLoop() {
    finishWorkers();
    QCoreApplication::sendPostedEvents(receiver_.get());
}

void QtEventLoop::finishWorkers() {
    // Workers may be waiting for the main thread: keep serving it until they
    // have all ended, sleeping between events (each ending worker posts one
    // to wake it); ThreadWorkers joins them.
    workers_.shutdown([this] { post([] {}); });
    while (!workers_.allFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtEventLoop::post(Task task) {
    QMetaObject::invokeMethod(receiver_.get(), std::move(task), Qt::QueuedConnection);
}

TaskId QtEventLoop::postAfter(Duration delay, Task task) {
    TaskId id;
    {
        std::lock_guard lock(mutex_);
        id = ++nextId_;
        delayed_.emplace(id, std::move(task));
    }
    // A QTimer belongs to the thread that starts it, so start it on main.
    if (isMainThread()) {
        startTimer(id, delay);
    } else {
        post([this, id, delay] { startTimer(id, delay); });
    }
    return id;
}

bool QtEventLoop::cancel(TaskId id) {
    std::lock_guard lock(mutex_);
    return delayed_.erase(id) > 0;
}

bool QtEventLoop::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

bool QtEventLoop::sleepFor(Duration duration, std::stop_token stop) {
    return workers_.sleepFor(duration, std::move(stop));
}

void QtEventLoop::async(Task task) {
    workers_.async(std::move(task));
}

void QtEventLoop::startTimer(TaskId id, Duration delay) {
    using namespace std::chrono;
    const auto ms = ceil<milliseconds>(std::max(delay, Duration::zero()));
    QTimer::singleShot(ms, Qt::PreciseTimer, receiver_.get(), [this, id] { fire(id); });
}

void QtEventLoop::fire(TaskId id) {
    Task task;
    {
        std::lock_guard lock(mutex_);
        auto found = delayed_.find(id);
        if (found == delayed_.end()) return;  // cancelled
        task = std::move(found->second);
        delayed_.erase(found);
    }
    task();
}

}  // namespace qivra::platform
