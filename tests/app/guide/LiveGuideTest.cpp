#include <gtest/gtest.h>

#include "app/guide/LiveGuide.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "platform/sim/SimEventTap.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/app/guide/ScriptedGuideObservation.h"

namespace qivra::app {
namespace {

using Kind = GuideOverlayScene::Kind;

// Records what the overlay's window was asked to show.
struct WindowLog {
    int made = 0;
    std::vector<GuideOverlayScene> scenes;
    bool up = false;
};

class RecordingWindow final : public GuideOverlayWindow {
public:
    explicit RecordingWindow(WindowLog& log) : log_(log) { ++log_.made; }
    void present(const GuideOverlayScene& scene) override {
        log_.scenes.push_back(scene);
        log_.up = true;
    }
    void orderOut() override { log_.up = false; }

private:
    WindowLog& log_;
};

struct GuideRig {
    platform::VirtualTimeLoop loop;
    platform::InMemoryUserDefaults defaults;
    platform::NotificationCenter notifications;
    testing::ScriptedGuideObservation observation{loop};
    platform::SimScreen screens;
    platform::SimEventTap tap{loop};
    HotkeyRecordingState recording;
    CoachAgentTraceRecorder trace;
    WindowLog window;
    std::vector<std::string> said;
    std::optional<LiveGuide> guide;

    explicit GuideRig(std::map<std::string, nlohmann::json> stored = {}) {
        for (const auto& [key, value] : stored)
            defaults.setValue(key, value);
        guide.emplace(
            LiveGuide::Services{loop,
                                loop,
                                defaults,
                                notifications,
                                observation,
                                screens,
                                {[this](const std::string& text) { said.push_back(text); }, [] {}},
                                tap,
                                recording,
                                trace,
                                [](const std::string&) { return std::nullopt; },
                                [](const std::string&, auto) {},
                                [this] { return std::make_unique<RecordingWindow>(window); }});
    }
    // The launch steps in the delegate's order.
    void launch() {
        guide->observePreferences();
        guide->observeSetupRequests();
        guide->startOverlay();
        guide->applyExplainSwitch();
    }
    void changed(platform::UserInfo info, std::string_view key, nlohmann::json value) {
        defaults.setValue(key, value);
        notifications.post(AppPreferenceKeys::guidePreferenceDidChange, info);
    }
};

constexpr auto overlayKey = AppPreferenceKeys::guideOverlayEnabled;
constexpr auto speakKey = AppPreferenceKeys::speakUnderPointer;

TEST(LiveGuideTest, LaunchFollowsTheStoredSwitches) {
    GuideRig on({{std::string(overlayKey), true}});
    on.launch();
    EXPECT_EQ(on.window.made, 1);
    EXPECT_TRUE(on.window.up);
    EXPECT_EQ(on.observation.starts, 1);
    EXPECT_TRUE(on.tap.isTapEnabled()) << "the explain switch is on when absent";
    EXPECT_EQ(on.defaults.value(AppPreferenceKeys::explainHotkeyEnabled), true);

    GuideRig off({{std::string(AppPreferenceKeys::explainHotkeyEnabled), false}});
    off.launch();
    EXPECT_EQ(off.window.made, 0) << "no window is made while the switch is off";
    EXPECT_EQ(off.observation.starts, 0);
    EXPECT_EQ(off.tap.tapsCreated(), 0);
}

TEST(LiveGuideTest, HideAndShowReuseOneWindowAndTheEndKeepsTheSwitch) {
    GuideRig rig({{std::string(overlayKey), true}});
    rig.launch();
    rig.guide->overlay().hide();
    EXPECT_FALSE(rig.window.up);
    EXPECT_EQ(rig.observation.stops, 1);
    EXPECT_FALSE(rig.defaults.boolValue(overlayKey));
    rig.guide->overlay().show();
    EXPECT_EQ(rig.window.made, 1);
    EXPECT_TRUE(rig.window.up);
    rig.guide->orderOut();
    EXPECT_FALSE(rig.window.up);
    EXPECT_TRUE(rig.defaults.boolValue(overlayKey));
}

TEST(LiveGuideTest, PreferenceNoticesNameTheirKey) {
    struct Case {
        const char* name;
        platform::UserInfo info;
        std::string key;
        bool value;
        bool overlayUp, narrating;
    };
    const auto named = [](std::string_view key) {
        return platform::UserInfo{{"key", std::string(key)}};
    };
    const Case cases[] = {
        {"overlay on", named(overlayKey), std::string(overlayKey), true, true, true},
        {"narrator off", named(speakKey), std::string(speakKey), false, false, false},
        {"key 7", {{"key", 7}}, std::string(overlayKey), true, false, false},
        {"key missing", {}, std::string(overlayKey), true, false, false},
        {"another key", named("qvShowGuideSignsInEditor"), std::string(overlayKey), true, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The narrator's switch on, the overlay off, unless a case turns
        // the narrator off while the overlay is up.
        const bool narratorCase = c.key == speakKey;
        GuideRig rig({{std::string(speakKey), true}, {std::string(overlayKey), narratorCase}});
        rig.launch();
        ASSERT_EQ(rig.guide->narrator().isNarrating(), narratorCase);
        rig.changed(c.info, c.key, c.value);
        EXPECT_EQ(rig.window.up, c.overlayUp || narratorCase);
        EXPECT_EQ(rig.guide->narrator().isNarrating(), c.narrating);
        if (c.overlayUp) {
            EXPECT_EQ(rig.observation.starts, 1);
        }
    }
}

TEST(LiveGuideTest, NarratorSwitchChangesTheHintAtOnce) {
    GuideRig rig({{std::string(overlayKey), true}});
    rig.observation.current = testing::elementNamed("Save");
    rig.launch();
    ASSERT_EQ(rig.window.scenes.back().kind, Kind::marker);
    EXPECT_EQ(rig.window.scenes.back().panel.hint, GuideOverlayLayout::hotkeyHint);
    rig.guide->narrator().setEnabled(true);
    EXPECT_EQ(rig.window.scenes.back().panel.hint, GuideOverlayLayout::aloudHint);
}

TEST(LiveGuideTest, ScreensAndObservationRedrawTheWindow) {
    GuideRig rig({{std::string(overlayKey), true}});
    rig.launch();
    EXPECT_EQ(rig.window.scenes.back().canvas, (platform::ScreenRect{0, 0, 1280, 800}));
    rig.screens.others.push_back({{1280, 0, 1920, 1080}, {1280, 0, 1920, 1080}});
    rig.guide->overlay().refreshLayout();
    EXPECT_EQ(rig.window.scenes.back().canvas, (platform::ScreenRect{0, 0, 3200, 1080}));
    rig.observation.current = testing::elementNamed("Save");
    rig.observation.refresh([] {});
    rig.loop.runUntilIdle();
    EXPECT_EQ(rig.window.scenes.back().panel.title, "Save");
}

TEST(LiveGuideTest, SetupRequestSpeaksAndAsksOnlyWhenMissing) {
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        GuideRig rig;
        rig.observation.accessibility = granted;
        rig.launch();
        rig.notifications.post(AppPreferenceKeys::guideSetupRequested);
        ASSERT_EQ(rig.said.size(), 1u);
        EXPECT_EQ(rig.said[0].find("still needs Accessibility") != std::string::npos, !granted);
        EXPECT_EQ(rig.observation.accessibilityRequests, granted ? 0 : 1);
    }
}

}  // namespace
}  // namespace qivra::app
