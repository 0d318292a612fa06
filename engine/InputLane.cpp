#include "engine/InputLane.h"

#include <chrono>

namespace qivra {

bool InputLane::wait(Ticket ticket, std::stop_token stop) {
    std::stop_source turn;
    turn_.fetch_add(1);
    {
        std::lock_guard lock(mutex_);
        if (serving(turn_.load()) != ticket) waiters_.emplace(ticket, &turn);
    }
    {
        std::stop_callback stopped(stop, [&] { turn.request_stop(); });
        // Woken by the turn, the run's stop or the sleeper's shutdown.
        while (serving(turn_.load()) != ticket && !turn.stop_requested() &&
               sleeper_.sleepFor(std::chrono::hours(24), turn.get_token())) {
        }
    }
    {
        std::lock_guard lock(mutex_);
        waiters_.erase(ticket);
    }
    turn_.fetch_sub(1);
    return serving(turn_.load()) == ticket;
}

void InputLane::giveUp(Ticket ticket) {
    std::lock_guard lock(mutex_);
    abandoned_.insert(ticket);
    turn_.fetch_add(1);
    // The turn may have reached it between the check and now.
    passOverAbandoned();
}

void InputLane::passOn() {
    std::lock_guard lock(mutex_);
    passOverAbandoned();
}

void InputLane::passOverAbandoned() {
    for (auto found = abandoned_.find(serving(turn_.load())); found != abandoned_.end();
         found = abandoned_.find(serving(turn_.load()))) {
        abandoned_.erase(found);
        // The next turn, and one reason for attention less.
        turn_.fetch_add(oneTurn - 1);
    }
    if (const auto waiter = waiters_.find(serving(turn_.load())); waiter != waiters_.end())
        waiter->second->request_stop();
}

}  // namespace qivra
