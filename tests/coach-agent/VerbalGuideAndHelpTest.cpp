#include <gtest/gtest.h>

#include "coach-agent/MacGuidePermissionStatus.h"
#include "coach-agent/ResidentHelpResolver.h"
#include "coach-agent/VerbalGuideDwellState.h"
#include "platform/settings/UserDefaults.h"
#include "platform/sim/SimSpeechPermissionProbe.h"

namespace qivra {
namespace {

using namespace std::chrono_literals;
using Action = VerbalGuideTickAction;
using State = PointerHelpFocus::State;

const platform::TimePoint guideStart{std::chrono::seconds(1'000'000)};

GlobalUIObservation saveButton() {
    GlobalUIObservation o;
    o.timestamp = guideStart;
    o.appName = "TextEdit";
    o.role = "AXButton";
    o.title = "Save";
    return o;
}

TEST(VerbalGuideDwellTest, RestingOnSaveSpeaksOnceAfterTheDwell) {
    VerbalGuideDwellState state;
    std::vector<Action> actions;
    for (int tick = 0; tick < 6; ++tick) {
        GlobalUIObservation o = saveButton();
        o.timestamp = guideStart + tick * 250ms;  // each poll is a new observation of one element
        actions.push_back(state.tick(o, guideStart + tick * 250ms, 1.0));
    }
    const std::string spoken = "Pointer is over Save in TextEdit. It looks like a button.";
    EXPECT_EQ(actions,
              (std::vector<Action>{Action::interruptSpeech(), Action::idle(), Action::idle(),
                                   Action::idle(), Action::speak(spoken), Action::idle()}));
    // Leaving for nothing stops once; nothing more is sent after that.
    EXPECT_EQ(state.tick(std::nullopt, guideStart + 2s, 1.0), Action::interruptSpeech());
    EXPECT_EQ(state.tick(std::nullopt, guideStart + 3s, 1.0), Action::idle());
    EXPECT_EQ(state.lastSpokenFingerprint, saveButton().verbalElementFingerprint());
    // Coming back makes it pending anew and speaks it again.
    EXPECT_EQ(state.tick(saveButton(), guideStart + 4s, 1.0), Action::interruptSpeech());
    EXPECT_EQ(state.tick(saveButton(), guideStart + 5s, 1.0), Action::speak(spoken));
    state.reset();
    EXPECT_EQ(state, VerbalGuideDwellState{});
}

TEST(VerbalGuideDwellTest, AValueChangeRestartsTheDwellAHelpChangeDoesNot) {
    VerbalGuideDwellState state;
    GlobalUIObservation slider = saveButton();
    slider.role = "AXSlider";
    slider.value = "1";
    EXPECT_EQ(state.tick(slider, guideStart, 1.0), Action::interruptSpeech());
    slider.value = "2";
    EXPECT_EQ(state.tick(slider, guideStart + 900ms, 1.0), Action::interruptSpeech());
    slider.help = "Drag to set the volume.";
    EXPECT_EQ(state.tick(slider, guideStart + 1800ms, 1.0),
              Action::idle());  // 0.9 s since the value
    EXPECT_EQ(state.tick(slider, guideStart + 1900ms, 1.0),
              Action::speak("Pointer is over Save in TextEdit. It looks like a slider. Drag to "
                            "set the volume."));
    slider.help = "Another help text.";
    EXPECT_EQ(state.tick(slider, guideStart + 3s, 1.0), Action::idle());
}

GlobalUIObservation describedSave() {
    GlobalUIObservation o = saveButton();
    o.help = "Saves the document.";
    o.windowTitle = "Untitled";
    o.path = {"TextEdit", "Untitled", "Save"};
    return o;
}

TEST(ResidentHelpResolverTest, BuildsTargetsFromObservations) {
    const auto target = ResidentHelpResolver::target(describedSave());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->identifier, "accessibility." + describedSave().verbalElementFingerprint());
    EXPECT_EQ(target->title, "Save");
    EXPECT_EQ(target->summary, "This is a button in TextEdit.");
    EXPECT_EQ(target->details,
              (std::vector<std::string>{"Saves the document.", "Control type: Button",
                                        "Window: Untitled"}));
    EXPECT_EQ(target->coachPrompt,
              "Explain the Save button in TextEdit, what it does, and when I would use it");

    GlobalUIObservation plain = saveButton();
    plain.path = {"TextEdit", "Save"};
    EXPECT_EQ(ResidentHelpResolver::target(plain)->details,
              (std::vector<std::string>{"Control type: Button", "Location: TextEdit > Save"}));

    GlobalUIObservation panel = describedSave();
    panel.help = "duvodudi rudure: what the pointer is over";
    EXPECT_FALSE(ResidentHelpResolver::target(panel));
    GlobalUIObservation roleOnly = saveButton();
    roleOnly.title = " \n";
    EXPECT_FALSE(ResidentHelpResolver::target(roleOnly));
}

TEST(ResidentHelpResolverTest, WhichFocusWins) {
    const PointerHelpTarget editor{"button.run", "Run", "Runs it.", {}, ""};
    const PointerHelpTarget area{"area.sidebar", "Sidebar", "", {}, ""};
    const auto outside = ResidentHelpResolver::target(describedSave());
    GlobalUIObservation ownPanel = describedSave();
    ownPanel.help = "Duvodudi Rudure: Save";
    struct Case {
        std::string name;
        std::optional<PointerHelpFocus> local;
        std::optional<GlobalUIObservation> observation;
        std::optional<PointerHelpFocus> shown;
    };
    const std::vector<Case> cases{
        {"recent editor target", PointerHelpFocus{area, State::recent}, describedSave(),
         PointerHelpFocus{area, State::recent}},
        {"current editor control", PointerHelpFocus{editor, State::current}, describedSave(),
         PointerHelpFocus{editor, State::current}},
        {"current area gives way", PointerHelpFocus{area, State::current}, describedSave(),
         PointerHelpFocus{*outside, State::current}},
        {"area without observation", PointerHelpFocus{area, State::current}, std::nullopt,
         PointerHelpFocus{area, State::current}},
        {"nothing local", std::nullopt, describedSave(),
         PointerHelpFocus{*outside, State::current}},
        {"the product's own help panel", std::nullopt, ownPanel, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResidentHelpResolver::resolve(c.local, c.observation), c.shown) << c.name;
}

TEST(PointerHelpRecentTest, ALeftTargetIsRecentForMaxAge) {
    PointerHelpCenter centre;
    centre.update(ResidentHelpResolver::target(describedSave()), guideStart - 1s);
    centre.clear(std::nullopt, guideStart);
    EXPECT_EQ(centre.focus(1.8, guideStart + 1800ms)->state, State::recent);
    EXPECT_FALSE(centre.focus(1.8, guideStart + 1900ms));
}

struct StatusCase {
    std::string name;
    MacGuidePermissionStatus status;
    std::string narration;
    std::vector<std::string> steps;
    std::string diagnostics;
};

TEST(MacGuidePermissionStatusTest, VerbalGuideTexts) {
    const std::string ready =
        "Verbal Zov Eziva is ready. Hover over a control and pause, or press Super Alt E to "
        "explain it.";
    const std::string nextSteps =
        "Accessibility is on. Next, open Qivra Preferences, go to AI Coach, and turn on Show Live "
        "Guide Overlay, then Speak Under Pointer or use Super Alt E.";
    const std::string point =
        "Point at a control in another app, pause for one second, or press Super+Alt+E.";
    const std::vector<StatusCase> cases{
        {"everything on",
         {true, true, true, true, true, true},
         ready,
         {point},
         "Accessibility granted. Overlay on. Speak under pointer on. Explain hotkey Super+Alt+E "
         "on. TTS "
         "output needs no extra permission."},
        {"both speaking switches off",
         {true, false, false, true, false, false},
         nextSteps,
         {"Turn on Speak Under Pointer or keep Explain via Qivra Hotkey enabled with Super+Alt+E.",
          point},
         "Accessibility granted. Overlay on. TTS output needs no extra permission."},
        {"overlay off",
         {true, false, false, false, true, true},
         nextSteps,
         {"Open Qivra Preferences → AI Coach and turn on Show Live Guide Overlay.", point},
         "Accessibility granted. Overlay off. Speak under pointer on. Explain hotkey Super+Alt+E "
         "on. TTS "
         "output needs no extra permission."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.status.verbalSetupNarration(), c.narration) << c.name;
        EXPECT_EQ(c.status.verbalSetupSteps(), c.steps) << c.name;
        EXPECT_EQ(c.status.verbalDiagnosticsDetail(), c.diagnostics) << c.name;
        EXPECT_TRUE(c.status.verbalGuideBlockers().empty()) << c.name;
    }
    // Without Accessibility the other five flags change nothing.
    const MacGuidePermissionStatus none{false, false, false, false, false, false};
    const MacGuidePermissionStatus rest{false, true, true, true, true, true};
    EXPECT_EQ(none.verbalSetupNarration(), rest.verbalSetupNarration());
    EXPECT_EQ(none.verbalSetupSteps(), rest.verbalSetupSteps());
    EXPECT_EQ(rest.verbalDiagnosticsDetail(),
              "Needs Accessibility. Verbal guide does not require Microphone or Speech "
              "Recognition.");
    EXPECT_EQ(rest.verbalGuideBlockers(),
              std::vector<std::string>{"Accessibility permission for Qivra Pro"});
    EXPECT_TRUE(
        rest.verbalSetupNarration().starts_with("Verbal Zov Eziva still needs Accessibility."));
    EXPECT_EQ(rest.verbalSetupNarration().find("System Settings"), std::string::npos);
}

TEST(MacGuidePermissionStatusTest, SpeechInputTexts) {
    const MacGuidePermissionStatus missing{true, false, false, true, true, true};
    EXPECT_TRUE(missing.speechInputSetupNarration().starts_with(
        "Speech input still needs Microphone permission and Speech Recognition permission. Open "
        "Qivra Preferences"));
    EXPECT_EQ(missing.speechInputDiagnosticsDetail(true, true),
              "Optional for verbal guide. Missing: Microphone permission, Speech Recognition "
              "permission. Use Preferences → Permissions → Request Permissions.");
    EXPECT_EQ(missing.speechInputSetupSteps().size(), 2u);
    const MacGuidePermissionStatus ready{true, true, true, true, true, true};
    EXPECT_TRUE(ready.speechInputReady());
    EXPECT_EQ(ready.speechInputDiagnosticsDetail(true, false),
              "Ready for talking to Qivra. Push-to-talk active. Voice Wake off.");
    EXPECT_EQ(ready.speechInputSetupSteps(),
              std::vector<std::string>{"Open Speech in Qivra and enable push-to-talk or Voice "
                                       "Wake if you want to talk back to the coach."});
}

TEST(MacGuidePermissionStatusTest, LiveReadsTheSwitchesAndTheSpeechProbe) {
    platform::InMemoryUserDefaults defaults;
    defaults.setValue(MacGuidePermissionStatus::explainHotkeyKey, "yes");  // not a Boolean: on
    platform::SimSpeechPermissionProbe probe;
    probe.setMicrophone(platform::SpeechAuthorization::denied);
    auto status = MacGuidePermissionStatus::live(true, &probe, defaults);
    EXPECT_EQ(status, (MacGuidePermissionStatus{true, false, true, false, false, true}));
    defaults.setValue(MacGuidePermissionStatus::explainHotkeyKey, false);
    defaults.setValue(MacGuidePermissionStatus::overlayEnabledKey, true);
    status = MacGuidePermissionStatus::live(true, nullptr, defaults);
    EXPECT_EQ(status, (MacGuidePermissionStatus{true, false, false, true, false, false}));
}

}  // namespace
}  // namespace qivra
