#include <gtest/gtest.h>

#include <thread>

#include <atomic>

#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimJavaScriptRuntime.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::platform {
namespace {

TEST(SimSeams, ClipboardCallsFromWorkersHappenOnTheMainThread) {
    VirtualTimeLoop loop;
    SimClipboard clipboard(loop);
    EXPECT_EQ(clipboard.text(), std::nullopt);
    std::optional<std::string> seen;
    std::atomic<bool> done = false;
    loop.async([&] {
        clipboard.setText("from a worker");
        seen = clipboard.text();
        done = true;
    });
    // The worker cannot finish until the main thread serves its hops.
    ASSERT_TRUE(loop.runUntil([&] { return done.load(); }, seconds(1)));
    EXPECT_EQ(seen, "from a worker");
    EXPECT_EQ(clipboard.content(), "from a worker");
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

}  // namespace
}  // namespace qivra::platform
