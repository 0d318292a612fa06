#include <gtest/gtest.h>

#include <vector>

#include "coach-agent/ResidentHelpResolver.h"
#include "engine/GlobalUIObservationCenter.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/SimSpeechTools.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/coach-agent/HangingAccessibility.h"
#include "tests/support/LoopMonotonicClock.h"
#include "tests/support/SimDesktop.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Source = GlobalUIObservation::Source;

constexpr const char* sentinel = "correct-horse-sentinel";
constexpr std::int32_t textEdit = 201, ghost = 999, overlay = 300;

// The children as a list, not a json: clang copies a braced single child as
// the child itself.
json node(std::string id, std::string role, std::string title, std::array<double, 4> frame,
          std::vector<json> children = {}) {
    json made = {{"id", id}, {"frame", frame}, {"children", std::move(children)}};
    if (!role.empty()) made["role"] = role;
    if (!title.empty()) made["title"] = title;
    return made;
}

// TextEdit in front with one window "Untitled": a Save button, a password
// field holding the sentinel, a 1×1 and a 1.5×2 image, an element whose
// role cannot be read, a button eight levels down, and a focused text area.
// A window of a process no application owns lies at (850, 0). In front of
// everything, an overlay that lets the pointer through covers the screen.
json desktopFixture() {
    json password = node("password", "AXTextField", "Password", {20, 60, 200, 24});
    password["subrole"] = "AXSecureTextField";
    password["value"] = sentinel;
    json unreadable = node("odd", "AXGroup", "", {400, 20, 50, 50});
    unreadable["unreadable"] = {"AXRole"};
    json notes = node("notes", "AXTextArea", "", {20, 300, 400, 200});
    notes["value"] = "Draft";
    json deep = node("deep", "AXButton", "Deep", {500, 20, 40, 40});
    for (int level = 7; level >= 1; --level)
        deep = node("level" + std::to_string(level), "AXGroup", "L" + std::to_string(level),
                    {500, 20, 40, 40}, {deep});
    json window =
        node("untitled", "AXWindow", "Untitled", {0, 0, 800, 600},
             {node("save", "AXButton", "Save", {20, 20, 80, 24}), password,
              node("dot", "AXImage", "Dot", {300, 20, 1, 1}),
              node("mark", "AXImage", "Mark", {300, 60, 1.5, 2}), unreadable, deep, notes});
    json ghostWindow = node("ghost-window", "AXWindow", "Ghost", {850, 0, 200, 200},
                            {node("ghost-button", "AXButton", "Boo", {860, 10, 50, 20})});
    json overlayWindow = node("overlay-window", "AXWindow", "Overlay", {0, 0, 1440, 900},
                              {node("overlay-text", "AXStaticText", "Over", {0, 0, 1440, 900})});
    return {{"front", textEdit},
            {"apps",
             {{{"pid", textEdit}, {"id", "org.example.TextEdit"}, {"name", "TextEdit"}},
              {{"pid", overlay}, {"id", "org.example.Overlay"}, {"name", "Overlay"}}}},
            {"accessibility",
             {{"trusted", true},
              {"applications",
               {{{"pid", textEdit}, {"focused", "notes"}, {"windows", json::array({window})}},
                {{"pid", ghost}, {"windows", json::array({ghostWindow})}},
                {{"pid", overlay}, {"windows", json::array({overlayWindow})}}}}}},
            {"windows",
             {{{"id", 3}, {"pid", overlay}, {"frame", {0, 0, 1440, 900}}, {"takesPointer", false}},
              {{"id", 2}, {"pid", ghost}, {"frame", {850, 0, 200, 200}}},
              {{"id", 1}, {"pid", textEdit}, {"title", "Untitled"}, {"frame", {0, 0, 800, 600}}}}}};
}

using LoopTime = testing::LoopMonotonicClock;

class ObservationCenterTest : public ::testing::Test {
protected:
    void pointAt(double x, double y) { pointer.placePointer(platform::ScreenPoint{x, y}); }
    // One poll, run to its end.
    const std::optional<GlobalUIObservation>& poll() {
        centre.refresh();
        loop.runUntilIdle();
        return *centre.observation;
    }

    platform::VirtualTimeLoop loop;
    test::SimDesktop desktop{desktopFixture()};
    testing::HangingAccessibility accessibility{*desktop.accessibility, loop};
    platform::SimPointerSynth pointer{loop};
    platform::SimDesktopPermissions permissions;
    platform::SimSettingsOpener panes;
    LoopTime monotonic{loop};
    testing::TempFolder folder;
    DebugLog debugLog{folder.path(), loop};
    GlobalUIObservationCenter centre{{accessibility, permissions, *desktop.workspace,
                                      *desktop.windows, pointer, loop, monotonic, debugLog,
                                      &panes}};
};

TEST_F(ObservationCenterTest, TheSaveButtonUnderThePointer) {
    pointAt(50, 30);
    const auto& o = poll();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->shortSummary(), "Pointer is over Save in TextEdit.");
    EXPECT_EQ(o->source, Source::pointer);
    EXPECT_EQ(o->pointerLocation, (platform::ScreenPoint{50, 30}));
    EXPECT_EQ(o->role, "AXButton");
    EXPECT_EQ(o->bundleIdentifier, "org.example.TextEdit");
    EXPECT_EQ(o->windowTitle, "Untitled");
    EXPECT_EQ(o->path, (std::vector<std::string>{"TextEdit", "Untitled", "Save"}));
    EXPECT_EQ(o->frame, (platform::ScreenRect{20, 20, 80, 24}));
    EXPECT_EQ(o->timestamp, loop.now());
    EXPECT_FALSE(o->help);  // AT-SPI has no help texts
    EXPECT_TRUE(centre.accessibilityGranted.value());
    EXPECT_TRUE(centre.screenRecordingGranted.value());
}

TEST_F(ObservationCenterTest, WhatEachPointerPositionObserves) {
    struct Case {
        std::string name;
        platform::ScreenPoint at;
        std::string displayTitle;
        Source source;
        std::optional<platform::ScreenRect> frame;
        std::vector<std::string> path;
    };
    const std::vector<Case> cases{
        {"nothing under the pointer: the focused element",
         {900, 700},
         "Draft",
         Source::focusedElement,
         platform::ScreenRect{20, 300, 400, 200},
         {"TextEdit", "Untitled", "Text Area"}},
        {"a process without an application: the focused element",
         {870, 15},
         "Draft",
         Source::focusedElement,
         platform::ScreenRect{20, 300, 400, 200},
         {"TextEdit", "Untitled", "Text Area"}},
        {"an unreadable role",
         {420, 40},
         "UIElement",
         Source::pointer,
         platform::ScreenRect{400, 20, 50, 50},
         {"TextEdit", "Untitled", "Element"}},
        {"1 × 1 has no frame",
         {300, 20},
         "Dot",
         Source::pointer,
         std::nullopt,
         {"TextEdit", "Untitled", "Dot"}},
        {"1.5 × 2 has one",
         {300.5, 61},
         "Mark",
         Source::pointer,
         platform::ScreenRect{300, 60, 1.5, 2},
         {"TextEdit", "Untitled", "Mark"}},
        {"six labels at most",
         {510, 30},
         "Deep",
         Source::pointer,
         platform::ScreenRect{500, 20, 40, 40},
         {"L3", "L4", "L5", "L6", "L7", "Deep"}},
    };
    for (const auto& c : cases) {
        pointAt(c.at.x, c.at.y);
        const auto& o = poll();
        ASSERT_TRUE(o) << c.name;
        EXPECT_EQ(o->displayTitle(), c.displayTitle) << c.name;
        EXPECT_EQ(o->source, c.source) << c.name;
        EXPECT_EQ(o->pointerLocation, c.at) << c.name;
        EXPECT_EQ(o->frame, c.frame) << c.name;
        EXPECT_EQ(o->path, c.path) << c.name;
    }
    // The window title is found through "AXWindow" however deep the element.
    EXPECT_EQ(centre.observation->value().windowTitle, "Untitled");
}

TEST_F(ObservationCenterTest, APasswordFieldNeverGivesItsValue) {
    pointAt(30, 70);
    const auto& o = poll();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->subrole, "AXSecureTextField");
    EXPECT_FALSE(o->value);
    std::vector<std::string> texts{o->verbalElementFingerprint(), o->verbalNarrationText(),
                                   o->shortSummary(), o->displayTitle()};
    for (const auto& line : o->detailLines())
        texts.push_back(line);
    for (const auto& label : o->path)
        texts.push_back(label);
    const auto help = ResidentHelpResolver::target(*o);
    ASSERT_TRUE(help);
    texts.insert(texts.end(), {help->identifier, help->title, help->summary, help->coachPrompt});
    texts.insert(texts.end(), help->details.begin(), help->details.end());
    for (const auto& text : texts)
        EXPECT_EQ(text.find(sentinel), std::string::npos) << text;
}

TEST_F(ObservationCenterTest, WithoutTrustPollsPublishNothing) {
    pointAt(50, 30);
    ASSERT_TRUE(poll());
    desktop.accessibility->setTrusted(false);
    const int before = accessibility.calls;
    EXPECT_FALSE(poll());
    EXPECT_FALSE(centre.accessibilityGranted.value());
    EXPECT_EQ(accessibility.calls, before);  // no element was read
    permissions.capture = false;
    poll();
    EXPECT_FALSE(centre.screenRecordingGranted.value());
}

TEST_F(ObservationCenterTest, PermissionRequestsAskOnceAndOpenTheSettingsEveryTime) {
    desktop.accessibility->setTrusted(false);
    permissions.capture = false;
    for (int call = 0; call < 3; ++call) {
        centre.requestAccessibilityPermission();
        centre.requestScreenRecordingPermission();
        loop.runUntilIdle();
    }
    EXPECT_EQ(desktop.accessibility->permissionRequests(), 1);
    EXPECT_EQ(permissions.busRequests, 1);  // the bus is switched on once too
    const std::vector<std::string> expected{"Privacy_Accessibility", "Privacy_Accessibility",
                                            "Privacy_ScreenCapture", "Privacy_Accessibility",
                                            "Privacy_ScreenCapture"};
    EXPECT_EQ(panes.opened(), expected);
    EXPECT_GE(centre.pollsCompleted(), 1);

    // Granted: nothing is asked or opened, only a poll.
    desktop.accessibility->setTrusted(true);
    permissions.capture = true;
    const int polls = centre.pollsCompleted();
    centre.requestAccessibilityPermission();
    centre.requestScreenRecordingPermission();
    loop.runUntilIdle();
    EXPECT_EQ(panes.opened().size(), expected.size());
    EXPECT_EQ(desktop.accessibility->permissionRequests(), 1);
    EXPECT_GT(centre.pollsCompleted(), polls);
    EXPECT_TRUE(centre.accessibilityGranted.value());
}

TEST_F(ObservationCenterTest, PollsEveryIntervalWhileStartedAndStopKeepsTheLast) {
    pointAt(50, 30);
    int published = 0;
    centre.observation.stream().subscribe([&](const auto&) { ++published; });
    centre.start();
    centre.start();  // one timer
    EXPECT_TRUE(centre.isMonitoring.value());
    loop.runUntilIdle();
    EXPECT_EQ(published, 1);  // the second start's poll was skipped: one was under way
    loop.advanceBy(650ms * 4);
    EXPECT_EQ(published, 5);  // every poll assigns, also an unchanged element
    pointAt(30, 70);
    loop.advanceBy(650ms);
    EXPECT_EQ(centre.observation->value().title, "Password");
    centre.stop();
    EXPECT_FALSE(centre.isMonitoring.value());
    pointAt(50, 30);
    loop.advanceBy(650ms * 3);
    EXPECT_EQ(published, 6);
    EXPECT_EQ(centre.observation->value().title, "Password");
}

// The pointer moves while a poll that read it before is under way, and
// callers ask for a refresh then: those waiting for its outcome are answered
// by one poll begun after they asked, never by the poll that was under way.
TEST_F(ObservationCenterTest, ARefreshWaitingForItsOutcomeGetsAPollBegunAfterIt) {
    struct Case {
        std::string name;
        int waiting;  // callers that wait for the outcome
        int polls;    // polls once the refreshes are done
        std::string observed;
    };
    const std::vector<Case> cases{
        {"no caller waits: skipped", 0, 1, "Save"},
        {"one caller waits", 1, 2, "Password"},
        {"two callers wait: one poll serves both", 2, 2, "Password"},
    };
    // What each waiting caller found when its `then` ran.
    std::vector<std::string> answered;
    for (const auto& c : cases) {
        answered.clear();
        pointAt(50, 30);
        const int before = centre.pollsCompleted();
        accessibility.holdNextLookup();
        centre.refresh();
        loop.runUntilIdle();
        ASSERT_TRUE(accessibility.holding()) << c.name;

        pointAt(30, 70);
        centre.refresh();  // a tick, waiting for nothing
        for (int caller = 0; caller < c.waiting; ++caller)
            centre.refresh([&] {
                const auto& seen = *centre.observation;
                answered.push_back(seen ? seen->title.value_or("untitled") : "nothing");
            });
        loop.runUntilIdle();
        EXPECT_TRUE(answered.empty()) << c.name;  // not before the held poll ends
        accessibility.release();
        loop.runUntilIdle();

        EXPECT_EQ(answered, std::vector<std::string>(c.waiting, "Password")) << c.name;
        EXPECT_EQ(centre.pollsCompleted() - before, c.polls) << c.name;
        ASSERT_TRUE(*centre.observation) << c.name;
        EXPECT_EQ(centre.observation->value().title, c.observed) << c.name;
    }
}

TEST_F(ObservationCenterTest, APollingSpanEndsByItselfButTheOverlaysStartHoldsIt) {
    pointAt(50, 30);
    centre.keepPollingFor(2s);
    loop.advanceBy(1s);
    centre.keepPollingFor(2s);  // a later question: two seconds from now
    loop.advanceBy(1900ms);
    EXPECT_TRUE(centre.isMonitoring.value());  // past the first span's end
    const int polls = centre.pollsCompleted();
    EXPECT_GE(polls, 5);
    loop.advanceBy(200ms);
    EXPECT_FALSE(centre.isMonitoring.value());
    loop.advanceBy(10s);
    EXPECT_EQ(centre.pollsCompleted(), polls);
    ASSERT_TRUE(*centre.observation);  // the last observation stays

    // Started (the overlay shows), a span's end stops nothing; stop ends all.
    centre.start();
    centre.keepPollingFor(1s);
    loop.advanceBy(5s);
    EXPECT_TRUE(centre.isMonitoring.value());
    EXPECT_GE(centre.pollsCompleted(), polls + 7);
    centre.keepPollingFor(1s);
    centre.stop();
    loop.advanceBy(1s);
    const int stopped = centre.pollsCompleted();
    loop.advanceBy(5s);
    EXPECT_EQ(centre.pollsCompleted(), stopped);
    EXPECT_FALSE(centre.isMonitoring.value());

    // Stopped by a span's end, a start polls on for good.
    centre.keepPollingFor(1s);
    loop.advanceBy(2s);
    EXPECT_FALSE(centre.isMonitoring.value());
    centre.start();
    loop.advanceBy(5s);
    EXPECT_TRUE(centre.isMonitoring.value());
    EXPECT_GE(centre.pollsCompleted(), stopped + 8);
    centre.stop();
}

TEST_F(ObservationCenterTest, AHungApplicationNeitherHoldsTheMainThreadNorStacksPolls) {
    pointAt(50, 30);
    centre.start();
    loop.runUntilIdle();
    ASSERT_TRUE(*centre.observation);
    accessibility.hung = true;
    const int before = centre.pollsCompleted();
    // The main thread keeps its pace: a task due every 0.1 s runs on time.
    std::vector<platform::TimePoint> ticks;
    std::function<void()> tick = [&] {
        ticks.push_back(loop.now());
        if (ticks.size() < 100) loop.postAfter(100ms, tick);
    };
    loop.post(tick);
    loop.advanceBy(10s);
    ASSERT_EQ(ticks.size(), 100u);
    EXPECT_EQ(ticks.back() - ticks.front(), 9900ms);
    // Each poll gives up within its budget and the next tick takes a new one.
    const int during = centre.pollsCompleted() - before;
    EXPECT_GE(during, 2);
    EXPECT_LE(during, 5);
    EXPECT_FALSE(*centre.observation);

    // Hanging after the element was found, a poll stops asking once its
    // budget is spent and keeps the fallbacks.
    accessibility.hung = false;
    accessibility.readsHung = true;
    centre.stop();
    loop.advanceBy(5s);  // the poll under way ends
    const int calls = accessibility.calls;
    const int polls = centre.pollsCompleted();
    const platform::TimePoint started = loop.now();
    centre.refresh();
    ASSERT_TRUE(loop.runUntil([&] { return centre.pollsCompleted() > polls; }, 30s));
    EXPECT_LE(loop.now() - started, GlobalUIObservationReader::budget + 1s);
    EXPECT_LE(accessibility.calls - calls, 5);
    ASSERT_TRUE(*centre.observation);
    EXPECT_EQ(centre.observation->value().role, "AXUIElement");
    EXPECT_EQ(centre.observation->value().appName, "TextEdit");

    accessibility.readsHung = false;
    centre.start();
    loop.advanceBy(4s);
    ASSERT_TRUE(*centre.observation);
    EXPECT_EQ(centre.observation->value().title, "Save");
}

TEST_F(ObservationCenterTest, AStoppedApplicationKeepsWhatWasSeenUnderThePointerUnasked) {
    pointAt(50, 30);
    ASSERT_TRUE(poll());
    const auto seen = *centre.observation;
    accessibility.stopped = true;
    const int calls = accessibility.calls;
    const platform::TimePoint asked = loop.now();

    // Within the control's frame it stands as last seen, at once.
    pointAt(90, 40);
    const auto& still = poll();
    ASSERT_TRUE(still);
    EXPECT_EQ(still->title, "Save");
    EXPECT_EQ(still->timestamp, seen->timestamp);
    EXPECT_EQ(still->pointerLocation, (platform::ScreenPoint{90, 40}));
    // Elsewhere in its window nothing is known, and its focus is not asked.
    pointAt(50, 70);
    EXPECT_FALSE(poll());
    // Once nothing was seen, nothing stands, even back over the control.
    pointAt(50, 30);
    EXPECT_FALSE(poll());
    EXPECT_EQ(accessibility.calls, calls);
    EXPECT_EQ(loop.now(), asked);

    accessibility.stopped = false;
    loop.advanceBy(1s);
    ASSERT_TRUE(poll());
    EXPECT_EQ(centre.observation->value().title, "Save");
    EXPECT_GT(centre.observation->value().timestamp, seen->timestamp);
}

}  // namespace
}  // namespace qivra
