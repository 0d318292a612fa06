#include "platform/alerts/LaterAlerts.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::platform {
namespace {

// An alert shows on a later turn, never inside the call that asks for it,
// and only while the program runs: one asked for or still waiting once
// quitting has begun, or once the helper has gone, never shows.
TEST(LaterAlerts, ShowOnALaterTurnOnlyWhileTheProgramRuns) {
    VirtualTimeLoop loop;
    SimAlertPresenter alerts(loop);
    const auto warning = [](const std::string& title) {
        return Alert{title, "Disk full", {"OK"}, AlertStyle::Warning};
    };
    const auto titles = [&] {
        std::vector<std::string> shown;
        for (const Alert& alert : alerts.shown())
            shown.push_back(alert.title);
        return shown;
    };
    std::optional<LaterAlerts> later(std::in_place, loop, alerts);
    later->show(warning("Could Not Save"));
    EXPECT_TRUE(alerts.shown().empty()) << "never inside the call";
    loop.runUntilIdle();
    EXPECT_EQ(titles(), std::vector<std::string>{"Could Not Save"});

    later->show(warning("Waiting as the program quits"));
    later->quitting();
    later->show(warning("Asked for while it quits"));
    loop.runUntilIdle();
    EXPECT_EQ(titles(), std::vector<std::string>{"Could Not Save"});

    later.emplace(loop, alerts);
    later->show(warning("Waiting as the helper goes"));
    later.reset();
    loop.runUntilIdle();
    EXPECT_EQ(titles(), std::vector<std::string>{"Could Not Save"});
}

}  // namespace
}  // namespace qivra::platform
