#include <gtest/gtest.h>

#include <thread>

#include <atomic>

#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimEventTap.h"
#include "platform/sim/SimJavaScriptRuntime.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::platform {
namespace {

// Writes hop to the main thread; reads of the content run on the caller's
// thread, which the clipboard records.
TEST(SimSeams, ClipboardWritesFromWorkersHopToTheMainThreadAndReadsStayOnTheirs) {
    VirtualTimeLoop loop;
    SimClipboard clipboard(loop);
    EXPECT_EQ(clipboard.text(), std::nullopt);
    std::optional<std::string> seen, bytes, missing;
    std::vector<std::string> types;
    std::atomic<bool> done = false;
    loop.async([&] {
        clipboard.setText("from a worker");
        seen = clipboard.text();
        types = clipboard.types();
        bytes = clipboard.read(plainTextType);
        missing = clipboard.read("image/png");
        done = true;
    });
    // The worker cannot finish until the main thread serves its hops.
    ASSERT_TRUE(loop.runUntil([&] { return done.load(); }, seconds(1)));
    EXPECT_EQ(seen, "from a worker");
    EXPECT_EQ(clipboard.content(), "from a worker");
    EXPECT_EQ(types, std::vector<std::string>{plainTextType});
    EXPECT_EQ(bytes, "from a worker");
    EXPECT_EQ(missing, std::nullopt);
    EXPECT_EQ(clipboard.read(plainTextType), "from a worker");
    EXPECT_EQ(clipboard.reads(),
              (std::vector<SimClipboard::Read>{
                  {plainTextType, false}, {"image/png", false}, {plainTextType, true}}));
}

TEST(SimSeams, ClipboardChangesMoveTheChangeCountAndRichTextReadsAsText) {
    VirtualTimeLoop loop;
    SimClipboard clipboard(loop);
    const auto start = clipboard.changeCount();
    clipboard.setContents({{"text/rtf", "{\\rtf1\\ansi Rich {\\b bold}}"}});
    EXPECT_NE(clipboard.changeCount(), start);
    EXPECT_EQ(clipboard.text(), std::nullopt);
    EXPECT_EQ(clipboard.plainText(), "Rich bold");
    const auto afterRich = clipboard.changeCount();
    clipboard.restore(clipboard.snapshot());
    EXPECT_NE(clipboard.changeCount(), afterRich);
}

TEST(SimSeams, JavaScriptAnswersAsQueuedAndAStoppedOneWaitsForItsStop) {
    SimJavaScriptRuntime runtime;
    JavaScriptOutcome endless;
    endless.ending = JavaScriptOutcome::Ending::stopped;
    runtime.answerNext(endless);
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop.request_stop();
    });
    EXPECT_EQ(runtime.evaluate("while (true) {}", {"clip", {}, {}}, stop.get_token()).ending,
              JavaScriptOutcome::Ending::stopped);
    stopper.join();
    EXPECT_TRUE(stop.stop_requested());
    EXPECT_EQ(runtime.evaluate("1", {}, {}).ending, JavaScriptOutcome::Ending::finished);
    ASSERT_EQ(runtime.evaluations().size(), 2u);
    EXPECT_EQ(runtime.evaluations()[0].globals.clipboard, "clip");
}

TEST(SimSeams, AlertsTakeScriptedAnswersInOrderAndRecordWhatWasShown) {
    VirtualTimeLoop loop;
    SimAlertPresenter alerts(loop);
    alerts.scriptAnswer(1);
    const Alert question{"Continue?", "Go on?", {"Continue", "Stop"}, AlertStyle::Warning};
    EXPECT_EQ(alerts.runModal(question), 1);
    // Unscripted: closed as Escape would close it.
    EXPECT_EQ(alerts.runModal({"Allow?", "", {"Allow", "Deny"}, AlertStyle::Warning, 1, 1}), 1);
    ASSERT_EQ(alerts.shown().size(), 2u);
    EXPECT_EQ(alerts.shown()[0].buttons, (std::vector<std::string>{"Continue", "Stop"}));
    EXPECT_EQ(alerts.shown()[1].title, "Allow?");
}

TEST(SimSeams, AnUnansweredAlertHoldsTheMainThreadUntilItsStopClosesIt) {
    VirtualTimeLoop loop;
    SimAlertPresenter alerts(loop);
    alerts.scriptNoAnswer();
    std::stop_source stop;
    std::thread closer([&] {
        while (alerts.shown().empty())
            std::this_thread::yield();
        stop.request_stop();
    });
    EXPECT_EQ(alerts.runModal({"Allow?", "", {"Allow", "Deny"}, AlertStyle::Warning, 1, 1},
                              stop.get_token()),
              1);
    closer.join();
}

// Without prompt observation the simulated tap holds observed keys back as
// the X11 tap does: in order, before the next intercepted press, until the
// next look for them, which comes the batch interval after a look that
// found keys and twice as long as the last wait after one that found none,
// up to the cap; while an intercepted key is held, not at all.
TEST(SimSeams, EventTapHoldsObservedKeysBackOnlyAsLongAsItMay) {
    using Type = KeyEvent::Type;
    constexpr std::uint64_t command = 0x100000, shift = 0x20000, control = 0x40000;
    constexpr std::int64_t hotkey = 40, controlKey = 59, shiftKey = 56;
    struct Step {
        int ms;
        std::optional<KeyEvent> key;
        std::optional<bool> prompt;  // a switch instead of a key
    };
    const auto key = [](int ms, Type type, std::int64_t code, std::uint64_t flags = 0) {
        return Step{ms, KeyEvent{type, code, flags}, std::nullopt};
    };
    const auto prompt = [](int ms, bool on) { return Step{ms, std::nullopt, on}; };
    struct Case {
        const char* what;
        std::vector<InterceptedKey> intercepted;
        std::vector<Step> steps;
        // (virtual ms, key code) of each handler call.
        std::vector<std::pair<int, std::int64_t>> handled;
    };
    for (const Case& c : std::vector<Case>{
             {"observed keys wait for one batch, a later key for the next",
              {{hotkey, command}},
              {key(0, Type::keyDown, 1), key(5, Type::keyDown, hotkey), key(10, Type::keyUp, 1),
               key(30, Type::keyDown, 2), key(60, Type::keyUp, 2)},
              {{50, 1}, {50, hotkey}, {50, 1}, {50, 2}, {100, 2}}},
             {"an intercepted press hands on what waits first; its release comes at once",
              {{hotkey, command}},
              {key(0, Type::keyDown, 1), key(10, Type::keyDown, hotkey, command),
               key(20, Type::keyUp, hotkey, command), key(25, Type::keyUp, 1)},
              {{10, 1}, {10, hotkey}, {20, hotkey}, {70, 1}}},
             {"while an intercepted key is held, observed keys come at once; after its release "
              "they wait for the batch again",
              {{hotkey, command}},
              {key(0, Type::keyDown, 1), key(10, Type::keyDown, hotkey, command),
               key(20, Type::keyUp, 1), key(25, Type::flagsChanged, shiftKey, shift),
               key(30, Type::keyDown, 2), key(40, Type::keyUp, hotkey, command),
               key(45, Type::keyUp, 2)},
              {{10, 1}, {10, hotkey}, {20, 1}, {25, shiftKey}, {30, 2}, {40, hotkey}, {90, 2}}},
             {"prompt observation hands on each key at once",
              {{hotkey, command}},
              {prompt(0, true), key(0, Type::keyDown, 1),
               key(10, Type::flagsChanged, shiftKey, shift), key(20, Type::keyUp, 1)},
              {{0, 1}, {10, shiftKey}, {20, 1}}},
             {"switching to prompt hands on what waits; switching back, a look that finds "
              "nothing, holds keys again",
              {},
              {key(0, Type::keyDown, 1), key(10, Type::keyDown, 2), prompt(20, true),
               key(30, Type::keyDown, 3), prompt(40, false), key(45, Type::keyDown, 4)},
              {{20, 1}, {20, 2}, {30, 3}, {140, 4}}},
             {"an intercepted modifier key's changes come at once, not with other modifiers held",
              {{controlKey, 0}},
              {key(0, Type::flagsChanged, controlKey, control),
               key(10, Type::flagsChanged, controlKey),
               key(20, Type::flagsChanged, shiftKey, shift),
               key(30, Type::flagsChanged, controlKey, shift | control)},
              {{0, controlKey}, {10, controlKey}, {60, shiftKey}, {60, controlKey}}},
             // Looks at 100, 200, 400, 800, 1600 after the first key's; after
             // the second's at 1650, 1750, 1950, 2350, 3150, when the next
             // wait would be the cap: the reader sleeps until a key comes.
             {"looks that find nothing spread out; a key after a quiet spell comes at once",
              {},
              {key(0, Type::keyDown, 1), key(900, Type::keyDown, 2), key(10000, Type::keyDown, 3)},
              {{50, 1}, {1600, 2}, {10000, 3}}},
             {"once keys flow again, each comes within the batch interval",
              {},
              {key(0, Type::keyDown, 1), key(900, Type::keyDown, 2), key(1610, Type::keyDown, 3),
               key(1660, Type::keyDown, 4), key(1720, Type::keyDown, 5),
               key(2000, Type::keyDown, 6)},
              {{50, 1}, {1600, 2}, {1650, 3}, {1700, 4}, {1750, 5}, {2100, 6}}},
             {"an intercepted press hands on what waits for a look at once",
              {{hotkey, command}},
              {key(0, Type::keyDown, 1), key(700, Type::keyDown, 2),
               key(750, Type::keyDown, hotkey, command)},
              {{50, 1}, {750, 2}, {750, hotkey}}},
         }) {
        SCOPED_TRACE(c.what);
        VirtualTimeLoop loop;
        const TimePoint start = loop.now();
        SimEventTap tap(loop);
        tap.setInterceptedKeys(c.intercepted);
        std::vector<std::pair<int, std::int64_t>> handled;
        std::vector<KeyEvent> answered;
        KeyEvent last;
        ASSERT_TRUE(tap.start(
            [&](const KeyEvent& event) {
                handled.emplace_back(
                    static_cast<int>((loop.now() - start) / std::chrono::milliseconds(1)),
                    event.keyCode);
                last = event;
                return event.type == Type::keyDown && event.keyCode == hotkey;
            },
            [&] { answered.push_back(last); }, [] {}));
        for (const Step& step : c.steps) {
            loop.advanceBy(start + std::chrono::milliseconds(step.ms) - loop.now());
            if (step.key)
                tap.inject(*step.key);
            else
                tap.setPromptObservation(*step.prompt);
        }
        loop.advanceBy(std::chrono::seconds(1));
        EXPECT_EQ(handled, c.handled);
        // Each is answered once, after its own decision.
        EXPECT_EQ(answered.size(), handled.size());
        // Only an intercepted press is swallowed: a key handed on late has
        // reached the applications already.
        for (const auto& delivery : tap.deliveries()) {
            EXPECT_TRUE(delivery.seen);
            EXPECT_FALSE(delivery.heldBack);
            EXPECT_EQ(delivery.swallowed, delivery.event.type == Type::keyDown &&
                                              delivery.event.keyCode == hotkey &&
                                              delivery.event.flags == command);
        }
    }
}

// A stopped tap hands nothing on: the keys it held back go with it.
TEST(SimSeams, EventTapStoppedWithKeysHeldBackHandsThemToNoOne) {
    VirtualTimeLoop loop;
    SimEventTap tap(loop);
    int handled = 0;
    ASSERT_TRUE(tap.start(
        [&](const KeyEvent&) {
            ++handled;
            return false;
        },
        {}, [] {}));
    EXPECT_TRUE(tap.inject({KeyEvent::Type::keyDown, 1}).heldBack);
    tap.stop();
    ASSERT_TRUE(tap.start(
        [&](const KeyEvent&) {
            ++handled;
            return false;
        },
        {}, [] {}));
    loop.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(tap.deliveries().front().seen);
    // After a quiet second, the next key comes within the cap.
    tap.inject({KeyEvent::Type::keyDown, 2});
    loop.advanceBy(EventTap::observationBatchIntervalCap);
    EXPECT_EQ(handled, 1);
}

}  // namespace
}  // namespace qivra::platform
