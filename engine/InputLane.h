#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <stop_token>
#include <utility>

#include "platform/time/Sleeper.h"

namespace qivra {

// The one lane that runs posting keys, text or pointer events take in turn,
// so that two runs never interleave what they type. A run joins the lane
// when it starts (so turns follow start order, not the order in which the
// runs first post), takes it before its first posting and leaves it when it
// ends; a run that posts nothing never joins and is never held. Leaving
// never waits: a run that joined but ends before its turn gives the turn up.
//
// Any thread; take waits through the given Sleeper (so virtual time sees a
// waiting run as asleep). Taking and leaving an uncontended lane costs a
// few atomic operations; the mutex is touched only when a run waits or gave
// up its turn out of order.
class InputLane {
public:
    using Ticket = std::uint32_t;

    explicit InputLane(platform::Sleeper& sleeper) : sleeper_(sleeper) {}

    // A place in line, behind every run that joined before.
    Ticket join() { return next_.fetch_add(1); }
    // Waits until it is `ticket`'s turn; false when `stop` (or the sleeper's
    // shutdown) came first. The run leaves as usual either way.
    bool take(Ticket ticket, std::stop_token stop = {}) {
        return serving(turn_.load()) == ticket || wait(ticket, std::move(stop));
    }
    // Ends `ticket`'s turn, or gives it up when it has not come yet.
    void leave(Ticket ticket) {
        if (serving(turn_.load()) != ticket) return giveUp(ticket);
        // Only the run in turn moves the turn on by itself; one operation
        // also tells whether a run waits or a later turn was given up.
        if (attention(turn_.fetch_add(oneTurn)) > 0) passOn();
    }

private:
    // turn_ holds the ticket in turn (high half) and how many runs wait plus
    // how many turns were given up out of order (low half): while that is
    // 0, leaving takes no mutex.
    static constexpr std::uint64_t oneTurn = std::uint64_t{1} << 32;
    static Ticket serving(std::uint64_t turn) { return static_cast<Ticket>(turn >> 32); }
    static std::uint32_t attention(std::uint64_t turn) { return static_cast<std::uint32_t>(turn); }

    bool wait(Ticket ticket, std::stop_token stop);
    void giveUp(Ticket ticket);
    void passOn();
    // Moves the turn past tickets given up already and wakes the run whose
    // turn it now is. Called with mutex_ held.
    void passOverAbandoned();

    platform::Sleeper& sleeper_;
    std::atomic<Ticket> next_{0};
    std::atomic<std::uint64_t> turn_{0};
    std::mutex mutex_;
    // Under mutex_: tickets given up before their turn, and the waiting
    // runs' wake-ups by ticket.
    std::set<Ticket> abandoned_;
    std::map<Ticket, std::stop_source*> waiters_;
};

}  // namespace qivra
