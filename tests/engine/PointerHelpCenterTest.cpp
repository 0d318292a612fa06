#include "engine/PointerHelpCenter.h"

#include <gtest/gtest.h>

namespace qivra {
namespace {

using namespace std::chrono_literals;
using State = PointerHelpFocus::State;

const platform::TimePoint t0{std::chrono::seconds(1'000'000)};
const PointerHelpTarget save{
    "button.save", "Save", "Saves the shortcut.", {}, "What does Save do?"};
const PointerHelpTarget area{"area.log", "Activity Log", "", {"Newest first."}, ""};

class PointerHelpCenterTest : public ::testing::Test {
protected:
    PointerHelpCenterTest() {
        centre.observeCurrentTarget(
            [this](const std::optional<PointerHelpTarget>& target) { heard.push_back(target); });
    }
    PointerHelpCenter centre;
    std::vector<std::optional<PointerHelpTarget>> heard;
};

TEST_F(PointerHelpCenterTest, TheLeftControlStaysInFocusForMaxAge) {
    centre.update(save, t0);
    EXPECT_EQ(centre.focus(2.0, t0 + 10s), (PointerHelpFocus{save, State::current}));
    centre.update(save, t0 + 1s);  // the same target: the date stays, nobody hears
    EXPECT_EQ(centre.lastTargetDate(), t0);
    EXPECT_EQ(heard.size(), 1u);

    centre.clear("button.other", t0 + 2s);  // another control's leave changes nothing
    EXPECT_EQ(centre.currentTarget(), save);
    centre.clear("button.save", t0 + 3s);
    EXPECT_FALSE(centre.currentTarget());
    EXPECT_EQ(centre.lastTargetDate(), t0 + 3s);
    EXPECT_EQ(centre.focus(2.0, t0 + 5s), (PointerHelpFocus{save, State::recent}));
    EXPECT_FALSE(centre.focus(2.0, t0 + 5s + 1ms));
    EXPECT_EQ(heard, (std::vector<std::optional<PointerHelpTarget>>{save, std::nullopt}));
}

TEST_F(PointerHelpCenterTest, ClearingWithoutIdentifierAlwaysTellsAndRememberSetsTheLast) {
    centre.clear(std::nullopt, t0);  // nothing current: told anyway, nothing remembered
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(centre.focus(2.0, t0));

    centre.update(area, t0);
    centre.update(std::nullopt, t0 + 1s);  // no target: as a clear without identifier
    EXPECT_EQ(centre.focus(1.0, t0 + 2s), (PointerHelpFocus{area, State::recent}));

    centre.update(save, t0 + 3s);
    centre.remember(area, t0 + 4s);
    EXPECT_FALSE(centre.currentTarget());
    EXPECT_EQ(centre.focus(2.0, t0 + 5s), (PointerHelpFocus{area, State::recent}));
    EXPECT_EQ(heard.size(), 5u);
}

}  // namespace
}  // namespace qivra
