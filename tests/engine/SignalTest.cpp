#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Published.h"

namespace qivra {
namespace {

// What the slots of a signal heard, in order, when its first slot does
// something to the signal while it sends, over two sends.
TEST(SignalTest, ASlotMayChangeTheSlotsWhileTheSignalSends) {
    using Heard = std::vector<std::string>;
    struct Case {
        const char* name;
        // Runs in the first slot's first call: slots 1, 2 and 3 exist.
        std::function<void(Signal<int>&, Heard&, const std::vector<Signal<int>::SubscriptionId>&)>
            during;
        Heard heard;
    } cases[] = {
        {"nothing", [](auto&, auto&, const auto&) {}, {"1:1", "2:1", "3:1", "1:2", "2:2", "3:2"}},
        {"unsubscribes itself",
         [](auto& signal, auto&, const auto& ids) { signal.unsubscribe(ids[0]); },
         {"1:1", "2:1", "3:1", "2:2", "3:2"}},
        {"unsubscribes a later slot",
         [](auto& signal, auto&, const auto& ids) { signal.unsubscribe(ids[1]); },
         {"1:1", "3:1", "1:2", "3:2"}},
        {"subscribes a new slot",
         [](auto& signal, auto& heard, const auto&) {
             signal.subscribe([&heard](int n) { heard.push_back("new:" + std::to_string(n)); });
         },
         {"1:1", "2:1", "3:1", "1:2", "2:2", "3:2", "new:2"}},
        {"sends again",
         [](auto& signal, auto&, const auto&) { signal.send(0); },
         {"1:1", "1:0", "2:0", "3:0", "2:1", "3:1", "1:2", "2:2", "3:2"}},
        {"unsubscribes a later slot inside a nested send",
         [](auto& signal, auto&, const auto& ids) {
             signal.unsubscribe(ids[2]);
             signal.send(0);
         },
         {"1:1", "1:0", "2:0", "2:1", "1:2", "2:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Signal<int> signal;
        Heard heard;
        std::vector<Signal<int>::SubscriptionId> ids;
        bool done = false;
        ids.push_back(signal.subscribe([&](int n) {
            // Captures read after the change: a slot dropped while it runs
            // must stay whole until it returns.
            const std::string tag = "1:" + std::to_string(n);
            heard.push_back(tag);
            if (n == 1 && !done) {
                done = true;
                c.during(signal, heard, ids);
            }
            EXPECT_EQ(tag, "1:" + std::to_string(n));
        }));
        for (const char* name : {"2", "3"})
            ids.push_back(signal.subscribe(
                [&heard, name](int n) { heard.push_back(name + (":" + std::to_string(n))); }));
        signal.send(1);
        signal.send(2);
        EXPECT_EQ(heard, c.heard);
    }
}

}  // namespace
}  // namespace qivra
