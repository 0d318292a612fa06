#include "engine/PointerHelpCenter.h"

#include <gtest/gtest.h>

namespace qivra {
namespace {

using namespace std::chrono_literals;
using State = PointerHelpFocus::State;

const platform::TimePoint pointerStart{std::chrono::seconds(1'000'000)};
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
    centre.update(save, pointerStart);
    EXPECT_EQ(centre.focus(2.0, pointerStart + 10s), (PointerHelpFocus{save, State::current}));
    centre.update(save, pointerStart + 1s);  // the same target: the date stays, nobody hears
    EXPECT_EQ(centre.lastTargetDate(), pointerStart);
    EXPECT_EQ(heard.size(), 1u);

    centre.clear("button.other", pointerStart + 2s);  // another control's leave changes nothing
    EXPECT_EQ(centre.currentTarget(), save);
    centre.clear("button.save", pointerStart + 3s);
    EXPECT_FALSE(centre.currentTarget());
    EXPECT_EQ(centre.lastTargetDate(), pointerStart + 3s);
    EXPECT_EQ(centre.focus(2.0, pointerStart + 5s), (PointerHelpFocus{save, State::recent}));
    EXPECT_FALSE(centre.focus(2.0, pointerStart + 5s + 1ms));
    EXPECT_EQ(heard, (std::vector<std::optional<PointerHelpTarget>>{save, std::nullopt}));
}

TEST_F(PointerHelpCenterTest, ClearingWithoutIdentifierAlwaysTellsAndRememberSetsTheLast) {
    centre.clear(std::nullopt, pointerStart);  // nothing current: told anyway, nothing remembered
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(centre.focus(2.0, pointerStart));

    centre.update(area, pointerStart);
    centre.update(std::nullopt, pointerStart + 1s);  // no target: as a clear without identifier
    EXPECT_EQ(centre.focus(1.0, pointerStart + 2s), (PointerHelpFocus{area, State::recent}));

    centre.update(save, pointerStart + 3s);
    centre.remember(area, pointerStart + 4s);
    EXPECT_FALSE(centre.currentTarget());
    EXPECT_EQ(centre.focus(2.0, pointerStart + 5s), (PointerHelpFocus{area, State::recent}));
    EXPECT_EQ(heard.size(), 5u);
}

}  // namespace
}  // namespace qivra
