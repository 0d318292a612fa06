#include <gtest/gtest.h>

#include "app/guide/VerbalGuideNarrator.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/app/guide/ScriptedGuideObservation.h"

namespace qivra::app {
namespace {

using namespace std::chrono_literals;

// The narrator on virtual time with its switch on, the overlay on, and the
// speech recorded: "stop" for each silencing.
struct NarratorRig {
    platform::VirtualTimeLoop loop;
    platform::InMemoryUserDefaults defaults;
    testing::ScriptedGuideObservation observation{loop};
    bool overlayOn = true;
    std::vector<std::string> said;
    std::optional<VerbalGuideNarrator> narrator;

    NarratorRig() {
        defaults.setValue(AppPreferenceKeys::speakUnderPointer, true);
        narrator.emplace(VerbalGuideNarrator::Services{
            loop,
            loop,
            defaults,
            observation,
            {[this](const std::string& text) { said.push_back(text); },
             [this] { said.push_back("stop"); }},
            [this] { return overlayOn; }});
    }
    std::vector<std::string> spoken() const {
        std::vector<std::string> texts;
        for (const auto& text : said)
            if (text != "stop") texts.push_back(text);
        return texts;
    }
    int stops() const { return static_cast<int>(std::count(said.begin(), said.end(), "stop")); }
};

TEST(VerbalGuideNarratorTest, SpeaksOnceAfterTheDwell) {
    struct Case {
        platform::Duration rest;
        int spoken;
    };
    const Case cases[] = {{900ms, 0}, {1000ms, 1}, {3s, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::chrono::duration<double>(c.rest).count());
        NarratorRig rig;
        rig.observation.current = testing::elementNamed("Save");
        rig.narrator->startNarrating();
        rig.loop.advanceBy(c.rest);
        ASSERT_EQ(rig.spoken().size(), static_cast<std::size_t>(c.spoken));
        if (c.spoken) {
            EXPECT_EQ(rig.spoken()[0], rig.observation.current->verbalNarrationText());
        }
    }
}

TEST(VerbalGuideNarratorTest, MovingOnStopsSpeechAndReturningSpeaksAgain) {
    NarratorRig rig;
    const auto a = testing::elementNamed("Save"), b = testing::elementNamed("Open");
    rig.observation.current = a;
    rig.narrator->startNarrating();
    rig.loop.advanceBy(1s);
    ASSERT_EQ(rig.spoken(), std::vector<std::string>{a.verbalNarrationText()});
    const int stopsBefore = rig.stops();
    rig.observation.current = b;
    rig.loop.advanceBy(250ms);
    EXPECT_EQ(rig.stops(), stopsBefore + 1) << "moving on stops the speech at the next tick";
    rig.loop.advanceBy(1s);
    rig.observation.current = a;
    // First seen at the next tick, spoken 1.0 s after it.
    rig.loop.advanceBy(1000ms);
    EXPECT_EQ(rig.spoken().size(), 2u);
    rig.loop.advanceBy(250ms);
    EXPECT_EQ(rig.spoken(),
              (std::vector<std::string>{a.verbalNarrationText(), b.verbalNarrationText(),
                                        a.verbalNarrationText()}));
}

TEST(VerbalGuideNarratorTest, LeavingStopsOnlyWhatWasPending) {
    for (const bool pending : {true, false}) {
        SCOPED_TRACE(pending);
        NarratorRig rig;
        if (pending) rig.observation.current = testing::elementNamed("Save");
        rig.narrator->startNarrating();
        rig.loop.advanceBy(500ms);
        const int stopsBefore = rig.stops();
        rig.observation.current.reset();
        rig.loop.advanceBy(250ms);
        EXPECT_EQ(rig.stops(), stopsBefore + (pending ? 1 : 0));
        EXPECT_TRUE(rig.spoken().empty());
    }
}

TEST(VerbalGuideNarratorTest, OverlayOffEndsTheTimerAtTheNextTick) {
    NarratorRig rig;
    rig.observation.current = testing::elementNamed("Save");
    rig.narrator->startNarrating();
    rig.loop.advanceBy(500ms);
    rig.overlayOn = false;
    const int stopsBefore = rig.stops();
    rig.loop.advanceBy(250ms);
    EXPECT_FALSE(rig.narrator->isNarrating());
    EXPECT_EQ(rig.stops(), stopsBefore + 1);
    rig.loop.advanceBy(5s);
    EXPECT_TRUE(rig.spoken().empty());
    EXPECT_EQ(rig.loop.pendingTasks(), 0u);
}

TEST(VerbalGuideNarratorTest, StartingWhileRunningKeepsOneTimerAndEmptiesTheDwell) {
    NarratorRig rig;
    rig.observation.current = testing::elementNamed("Save");
    rig.narrator->startNarrating();
    rig.loop.advanceBy(750ms);
    rig.narrator->startNarrating();
    EXPECT_EQ(rig.loop.pendingTasks(), 1u);
    // The dwell starts again at the next tick (1.0 s): nothing at 1.75 s.
    rig.loop.advanceBy(1000ms);
    EXPECT_TRUE(rig.spoken().empty());
    rig.loop.advanceBy(250ms);
    EXPECT_EQ(rig.spoken().size(), 1u);
}

TEST(VerbalGuideNarratorTest, LostAccessibilitySpeaksTheSetupOncePerLoss) {
    NarratorRig rig;
    rig.observation.accessibility = false;
    rig.narrator->startNarrating();
    rig.loop.advanceBy(2500ms);  // ten ticks after the first
    ASSERT_EQ(rig.spoken().size(), 1u);
    EXPECT_NE(rig.spoken()[0].find("still needs Accessibility"), std::string::npos);
    rig.observation.accessibility = true;
    rig.loop.advanceBy(250ms);
    rig.observation.accessibility = false;
    rig.loop.advanceBy(250ms);
    EXPECT_EQ(rig.spoken().size(), 2u);
}

TEST(VerbalGuideNarratorTest, SwitchIsStoredAndFollowsTheOverlay) {
    NarratorRig rig;
    rig.narrator->setEnabled(false);
    EXPECT_FALSE(rig.narrator->isNarrating());
    EXPECT_FALSE(rig.defaults.boolValue(AppPreferenceKeys::speakUnderPointer));
    rig.overlayOn = false;
    rig.narrator->setEnabled(true);
    EXPECT_FALSE(rig.narrator->isNarrating()) << "the overlay is off";
    rig.overlayOn = true;
    rig.narrator->startIfEnabled();
    EXPECT_TRUE(rig.narrator->isNarrating());
}

}  // namespace
}  // namespace qivra::app
