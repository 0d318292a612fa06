#include <gtest/gtest.h>

#include <atomic>

#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimClipboard.h"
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

TEST(SimSeams, AlertsTakeScriptedAnswersInOrderAndRecordWhatWasShown) {
    VirtualTimeLoop loop;
    SimAlertPresenter alerts(loop);
    alerts.scriptAnswer(1);
    const Alert question{"Continue?", "Go on?", {"Continue", "Stop"}, AlertStyle::Warning};
    EXPECT_EQ(alerts.runModal(question), 1);
    EXPECT_EQ(alerts.runModal({"Note", "", {"OK"}}), 0);  // unscripted: first button
    ASSERT_EQ(alerts.shown().size(), 2u);
    EXPECT_EQ(alerts.shown()[0].buttons, (std::vector<std::string>{"Continue", "Stop"}));
    EXPECT_EQ(alerts.shown()[1].title, "Note");
}

}  // namespace
}  // namespace qivra::platform
