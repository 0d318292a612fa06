#include "platform/time/MainQueue.h"

#include <future>

namespace qivra::platform {

void MainQueue::runOnMain(Task task) {
    if (isMainThread())
        task();
    else
        post(std::move(task));
}

void MainQueue::runOnMainAndWait(const std::function<void()>& fn) {
    if (isMainThread()) {
        fn();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    post([&] {
        try {
            fn();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    finished.get();
}

}  // namespace qivra::platform
