#pragma once

#include <list>
#include <thread>
#include <utility>

namespace qivra::platform {

// The threads a backend started for background work. Each thread sets its
// `finished` flag under the owner's mutex as its last step; every member here
// is called with that mutex held, except joining what takeAll() returned.
class WorkerThreadList {
public:
    struct Worker {
        std::thread thread;
        bool finished = false;
    };

    // Joins the threads that have ended, then makes room for a new one.
    Worker& add() {
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->finished) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
        return workers_.emplace_back();
    }

    bool allFinished() const {
        for (const auto& worker : workers_)
            if (!worker.finished) return false;
        return true;
    }

    // Every thread, for joining after the mutex is released.
    std::list<Worker> takeAll() { return std::exchange(workers_, {}); }

private:
    std::list<Worker> workers_;
};

}  // namespace qivra::platform
