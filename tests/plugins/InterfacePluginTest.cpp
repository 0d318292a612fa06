#include "plugins/apps-windows-ui/ui-elements/InterfacePlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimKeySynth.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"
#include "plugins/apps-windows-ui/ui-elements/SearchTexts.h"
#include "plugins/apps-windows-ui/ui-elements/SliderControl.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using nlohmann::json;
using platform::PointerEvent;
using testing::described;
using testing::runOnWorker;

json app(int pid, const std::string& id, const std::string& name) {
    return {{"pid", pid},
            {"id", id},
            {"name", name},
            {"path", "/usr/share/applications/" + id + ".desktop"},
            {"launched", pid}};
}

json node(const std::string& id, const std::string& role, const std::string& title,
          std::vector<double> frame = {}) {
    json n{{"id", id}, {"role", role}, {"title", title}};
    if (!frame.empty()) n["frame"] = frame;
    return n;
}

json withValue(json n, json value) {
    n["value"] = std::move(value);
    return n;
}

// Sliders lie 200 wide, 20 high, one below the other.
json slider(const std::string& id, const std::string& title, double max, double y,
            json extra = json::object()) {
    json n = node(id, "AXSlider", title, {10, y, 200, 20});
    n["value"] = 0.0;
    n["min"] = 0.0;
    n["max"] = max;
    for (auto& [key, value] : extra.items())
        n[key] = value;
    return n;
}

// A text field's neighbours are its label: each field stands in a group.
json group(json child) {
    return {{"role", "AXGroup"}, {"children", json::array({std::move(child)})}};
}

// The editor in front (pid 201) with one window of controls.
json editorWindow() {
    json cancel = node("cancel", "AXButton", "Cancel", {100, 10, 80, 30});
    cancel["refuses"] = {"AXPress"};
    json notes = node("notes", "AXTextField", "Notes", {10, 80, 200, 24});
    notes["refuses"] = {"AXValue"};
    json broken = withValue(node("broken", "AXCheckBox", "Broken", {10, 150, 20, 20}), 0);
    broken["unreadable"] = {"AXValue"};
    json later = node("later", "AXButton", "Later", {300, 10, 80, 30});
    later["appearsAfter"] = 1.0;
    json hidden = node("hidden", "AXButton", "Hidden", {300, 50, 80, 30});
    hidden["hidden"] = true;
    json radios{{"id", "sizes"},
                {"role", "AXGroup"},
                {"children",
                 {withValue(node("small", "AXRadioButton", "Small", {10, 180, 60, 20}), 1),
                  withValue(node("large", "AXRadioButton", "Large", {80, 180, 60, 20}), 0)}}};
    return {
        {"id", "main"},
        {"role", "AXWindow"},
        {"title", "Document"},
        {"frame", {0, 0, 800, 600}},
        {"children",
         {node("save", "AXButton", "Save", {10, 10, 80, 30}), cancel,
          group(withValue(node("name", "AXTextField", "Name", {10, 50, 200, 24}), "")),
          group(notes), withValue(node("sync", "AXCheckBox", "Enable sync", {10, 120, 20, 20}), 0),
          withValue(node("on", "AXCheckBox", "Already on", {40, 120, 20, 20}), 1), broken, radios,
          slider("unit", "Unit", 1, 300), slider("wide", "Wide", 200, 330),
          slider("stepper", "Stepper", 1, 360,
                 {{"refuses", json::array({"AXValue"})}, {"step", 0.05}}),
          slider("track", "Track", 1, 390,
                 {{"refuses", json::array({"AXValue"})}, {"followsClick", true}}),
          withValue(slider("quarter", "Quarter", 1, 420), 0.25),
          withValue(slider("three", "Three", 10, 450), 3), later, hidden,
          node("star", "AXButton", "*", {400, 10, 30, 30}),
          node("onetwo", "AXButton", "1+2", {440, 10, 30, 30}),
          node("additem", "AXButton", "Add Item", {520, 10, 80, 30})}}};
}

json window(const std::string& title, json children) {
    return {{"role", "AXWindow"}, {"title", title}, {"children", std::move(children)}};
}

json application(int pid, json windows) {
    return {{"pid", pid}, {"windows", std::move(windows)}};
}

// The editor, the text editor with its Find bar open, the calculator and,
// unless left out, a mixer whose sound window holds an unlabelled slider.
json fixture(bool withMixer = true) {
    const json findBar = {{"id", "findbar"}, {"role", "AXTextField"}, {"subrole", "AXSearchField"}};
    const json seven = {{"id", "sevenText"}, {"role", "AXStaticText"}, {"title", "7"}};
    const json master = {
        {"id", "master"}, {"role", "AXSlider"}, {"value", 0.0}, {"min", 0.0}, {"max", 1.0}};
    // Three groups down: the window's title is no label of it.
    const json outer = group(group(group(master)));
    json apps = json::array({app(201, "org.example.Editor", "Editor"),
                             app(202, "com.apple.TextEdit", "TextEdit"),
                             app(203, "com.apple.calculator", "Calculator")});
    json trees = json::array(
        {application(201, json::array({editorWindow()})),
         application(202, json::array({window("Untitled", json::array({findBar, seven}))})),
         application(203, json::array({window("Calculator",
                                              json::array({node("seven", "AXButton", "7")}))}))});
    if (withMixer) {
        apps.push_back(app(204, "org.example.Mixer", "Mixer"));
        trees.push_back(application(204, json::array({window("Sound", json::array({outer}))})));
    }
    return {{"front", 201}, {"apps", apps}, {"accessibility", {{"applications", trees}}}};
}

// A desktop whose front application has one window holding `tree`.
json oneWindow(const json& tree) {
    const json window = {{"role", "AXWindow"}, {"children", json::array({tree})}};
    const json application = {{"pid", 201}, {"windows", json::array({window})}};
    return {{"front", 201},
            {"apps", json::array({app(201, "org.example.Editor", "Editor")})},
            {"accessibility", {{"applications", json::array({application})}}}};
}

class InterfacePluginTest : public ::testing::Test {
protected:
    InterfacePluginTest() { use(fixture()); }

    void use(const json& desktop) {
        plugin.reset();
        workspace = platform::SimWorkspace::fromFixture(desktop);
        ax = platform::SimAccessibility::fromFixture(desktop.value("accessibility", json::object()),
                                                     &loop);
        windows = platform::SimWindowServer::fromFixture(desktop.value("windows", json::array()));
        pointer.whenPosted([this](const PointerEvent& event) {
            if (event.kind == PointerEvent::Kind::buttonUp) ax->clickAt(event.at);
        });
        plugin = std::make_unique<InterfacePlugin>(loop, *ax, *workspace, record, pointer, keys,
                                                   clipboard, scripts, windows.get());
    }
    auto run(AnyCodableMap data) {
        return runOnWorker(loop, [&] { return plugin->execute(data, {}); });
    }
    std::string result(AnyCodableMap data) { return described(run(std::move(data)).result); }
    static AnyCodableMap command(std::int64_t code, const std::string& title,
                                 AnyCodableMap more = {}) {
        more["actionType"] = code;
        more["title"] = title;
        return more;
    }
    double valueOf(const std::string& id) { return std::get<double>(ax->value(id)); }
    std::string foundID(AnyCodableMap data) {
        ElementSearch search(*ax, *workspace, record);
        const auto found = loop.callOnMain([&] { return search.findElement(data); });
        if (!found) return "(none)";
        return loop.callOnMain(
                   [&] { return std::get<std::string>(ax->attribute(found, "AXRole")); }) +
               " " + readableValue(*ax, found);
    }

    platform::VirtualTimeLoop loop;
    std::unique_ptr<platform::SimWorkspace> workspace;
    std::unique_ptr<platform::SimAccessibility> ax;
    std::unique_ptr<platform::SimWindowServer> windows;
    platform::SimPointerSynth pointer{loop};
    platform::SimKeySynth keys{loop};
    platform::SimClipboard clipboard{loop};
    platform::SimScriptHost scripts;
    FrontApplicationRecord record;
    std::unique_ptr<InterfacePlugin> plugin;
};

TEST_F(InterfacePluginTest, PressesAndFallsBackToAClickAtTheCentre) {
    EXPECT_EQ(result(command(0, "Save")), "Did the UI Element command. \u201cSave\u201d.");
    EXPECT_EQ(ax->presses("save"), 1);
    EXPECT_TRUE(pointer.events().empty()) << "a press that works needs no mouse";

    EXPECT_EQ(result(command(0, "Cancel")), "Did the UI Element command. \u201cCancel\u201d.");
    const platform::ScreenPoint centre{140, 25};
    EXPECT_EQ(pointer.events(),
              (std::vector<PointerEvent>{{PointerEvent::Kind::move, centre},
                                         {PointerEvent::Kind::buttonDown, centre},
                                         {PointerEvent::Kind::buttonUp, centre}}));
    EXPECT_EQ(ax->presses("cancel"), 1) << "the click landed, so no press follows";
    const auto log = ax->log();
    EXPECT_NE(std::find(log.begin(), log.end(), "AXRaise main"), log.end());
}

// An overlay of the editor's own (as the live guide's) covers the screen and
// lets clicks through: a click on a control under it lands on the control,
// and the landing check finds it there, so no press follows.
TEST_F(InterfacePluginTest, AClickThroughAnOverlayOfTheSameApplicationIsNotPressedAgain) {
    json desktop = fixture();
    json overlay = node("overlay", "AXWindow", "Live Guide Overlay", {0, 0, 1440, 900});
    overlay["takesPointer"] = false;
    overlay["children"] = json::array({node("marks", "AXGroup", "", {0, 0, 1440, 900})});
    desktop["accessibility"]["applications"][0]["windows"].push_back(overlay);
    desktop["windows"] = json::array(
        {{{"id", 2}, {"pid", 201}, {"frame", {0, 0, 1440, 900}}, {"takesPointer", false}},
         {{"id", 1}, {"pid", 201}, {"frame", {0, 0, 800, 600}}}});
    use(desktop);
    EXPECT_EQ(result(command(5, "Save")), "Did the UI Element command. \u201cSave\u201d.");
    const platform::ScreenPoint centre{50, 25};
    EXPECT_EQ(pointer.events(),
              (std::vector<PointerEvent>{{PointerEvent::Kind::move, centre},
                                         {PointerEvent::Kind::buttonDown, centre},
                                         {PointerEvent::Kind::buttonUp, centre}}));
    EXPECT_EQ(ax->presses("save"), 1) << "the click landed, so no press follows";
    EXPECT_EQ(ax->presses("marks"), 0) << "the click passed through the overlay";
}

TEST_F(InterfacePluginTest, SetsTextDirectlyOrTypesItAfterSelectingAll) {
    EXPECT_EQ(result(command(1, "Name", {{"value", "hello"}})),
              "Did the UI Element command. \u201cName\u201d.");
    EXPECT_EQ(std::get<std::string>(ax->value("name")), "hello");
    EXPECT_TRUE(keys.events().empty()) << "a field that took the text gets no typing";

    EXPECT_EQ(result(command(1, "Notes", {{"text", "h\u00e9\U0001F600"}})),
              "Did the UI Element command. \u201cNotes\u201d.");
    const auto events = keys.events();
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].flags, 0x100000u) << "Command-A first";
    EXPECT_EQ(events[0].keyCode, 0);
    EXPECT_TRUE(events[0].keyDown);
    EXPECT_FALSE(events[1].keyDown);
    EXPECT_EQ(events[2].text, "h");
    EXPECT_EQ(events[4].text, "\u00e9");
    EXPECT_EQ(events[6].text, "\U0001F600") << "an emoji goes in one key down";
    EXPECT_FALSE(events[7].keyDown);
    for (const auto& event : events)
        EXPECT_EQ(event.source, platform::KeySourceState::privateState);
}

TEST_F(InterfacePluginTest, TogglesTowardTheWantedState) {
    // Already on: nothing pressed.
    EXPECT_EQ(result(command(2, "Already on", {{"value", "on"}})),
              "Did the UI Element command. \u201cAlready on\u201d.");
    EXPECT_EQ(ax->presses("on"), 0);
    // The first word decides.
    EXPECT_EQ(result(command(2, "Enable sync", {{"value", "1 (on)"}})),
              "Did the UI Element command. \u201cEnable sync\u201d.");
    EXPECT_EQ(valueOf("sync"), 1);
    // An unknown word switches it over.
    run(command(2, "Enable sync", {{"value", "maybe"}}));
    EXPECT_EQ(valueOf("sync"), 0);
    EXPECT_EQ(ax->presses("sync"), 2);
    // A state that cannot be read cannot be confirmed.
    EXPECT_EQ(result(command(2, "Broken", {{"value", "on"}})),
              "failure: Found the checkbox but could not change it. Try Click Element on the same "
              "title.");
}

TEST_F(InterfacePluginTest, ASelectedRadioButtonIsNotPressed) {
    EXPECT_EQ(result(command(3, "Small")), "Did the UI Element command. \u201cSmall\u201d.");
    EXPECT_EQ(ax->presses("small"), 0);
    EXPECT_EQ(result(command(3, "Large")), "Did the UI Element command. \u201cLarge\u201d.");
    EXPECT_EQ(valueOf("large"), 1);
    EXPECT_EQ(valueOf("small"), 0);
}

TEST_F(InterfacePluginTest, MovesSlidersByFractionPercentageAndText) {
    struct Case {
        const char* title;
        AnyCodable value;
        double expected;
    };
    const Case cases[] = {
        {"Unit", 0.5, 0.5},   {"Wide", 0.5, 100},
        {"Unit", 50, 0.5},    {"Wide", 50, 100},
        {"Unit", "50%", 0.5}, {"Wide", "50%", 100},
        {"Wide", 150, 200},   {"Wide", -3, 0},
        {"Wide", 1, 200},     {"Unit", "30 (percent)", 0.3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(result(command(4, c.title, {{"value", c.value}})),
                  std::string("Set the slider. \u201c") + c.title + "\u201d.");
        EXPECT_NEAR(valueOf(c.title == std::string("Unit") ? "unit" : "wide"), c.expected, 1e-9)
            << c.title << " " << c.value.stringValue().value_or("(a number)");
    }
    // One that refuses a value is stepped, one that refuses steps follows a click.
    EXPECT_EQ(result(command(4, "Stepper", {{"value", 0.5}})),
              "Set the slider. \u201cStepper\u201d.");
    EXPECT_NEAR(valueOf("stepper"), 0.5, 0.03);
    EXPECT_EQ(result(command(4, "Track", {{"value", 0.25}})), "Set the slider. \u201cTrack\u201d.");
    EXPECT_NEAR(valueOf("track"), 0.25, 0.04);
}

TEST_F(InterfacePluginTest, SetsTheOutputVolumeWhenNoSliderAnswers) {
    use(fixture(false));
    scripts.answerNext(platform::ScriptOutcome::answered(""));
    EXPECT_EQ(result(command(4, "Output volume", {{"value", 0.25}})),
              "Set the slider. \u201cOutput volume\u201d.");
    ASSERT_EQ(scripts.scripts().size(), 1u);
    EXPECT_EQ(scripts.scripts()[0], "set volume output volume 25\nset volume output muted false");

    scripts.answerNext(platform::ScriptOutcome::failed("wpctl answered: no sink"));
    EXPECT_EQ(result(command(4, "Output volume", {{"value", 0.5}})),
              "failure: wpctl answered: no sink");
}

TEST_F(InterfacePluginTest, ReadsAValueOntoTheClipboard) {
    EXPECT_EQ(result(command(6, "Quarter")), "0.25");
    EXPECT_EQ(clipboard.text(), "0.25");
    EXPECT_EQ(result(command(6, "Three")), "3");
    EXPECT_EQ(clipboard.text(), "3");
}

TEST_F(InterfacePluginTest, WaitsProbingEveryFifthOfASecond) {
    struct Case {
        std::optional<AnyCodable> timeout;
        double seconds;
    };
    const Case cases[] = {
        {AnyCodable(0), 0.2}, {AnyCodable("2.5"), 2.6}, {AnyCodable(600), 60}, {std::nullopt, 10}};
    for (const auto& c : cases) {
        AnyCodableMap data = command(7, "Nothing like it");
        if (c.timeout) data["timeout"] = *c.timeout;
        const auto outcome = run(data);
        EXPECT_EQ(described(outcome.result),
                  "failure: Timed out waiting for that UI element. For Find, open the text editor "
                  "and press Ctrl+F before the timeout ends.");
        EXPECT_NEAR(outcome.seconds, c.seconds, 0.01);
    }
    use(fixture());
    const auto appeared = run(command(7, "Later", {{"role", "AXButton"}}));
    EXPECT_EQ(described(appeared.result), "\u201cLater\u201d appeared.");
    EXPECT_NEAR(appeared.seconds, 1.0, 0.01);
}

TEST_F(InterfacePluginTest, WaitTimeoutClampsAndReadsLoosely) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        AnyCodable value;
        double seconds;
    };
    const Case cases[] = {{0, 0.1},
                          {true, 1},
                          {2.5, 2.5},
                          {"2.5", 2.5},
                          {"7", 7},
                          {" 7", 10},
                          {nan, 10},
                          {inf, 60},
                          {-inf, 0.1},
                          {"nan", 10},
                          {AnyCodable(AnyCodable::Array{}), 10}};
    for (const auto& c : cases)
        EXPECT_EQ(InterfacePlugin::waitTimeout({{"timeout", c.value}}), c.seconds);
    EXPECT_EQ(InterfacePlugin::waitTimeout({}), 10);
}

TEST_F(InterfacePluginTest, SearchesInThePartsOrder) {
    // Hidden elements never match; a later one is not there yet.
    EXPECT_EQ(foundID({{"title", "Hidden"}, {"role", "AXButton"}}), "(none)");
    EXPECT_EQ(foundID({{"title", "Later"}, {"role", "AXButton"}}), "(none)");
    // Operator synonyms.
    EXPECT_EQ(foundID({{"title", "\u00d7"}, {"role", "AXButton"}}), "AXButton *");
    EXPECT_EQ(foundID({{"title", "add"}, {"role", "AXButton"}}), "AXButton Add Item");
    // Fallbacks: the text editor's Find bar, the calculator's keys.
    EXPECT_EQ(foundID({{"title", "Find"}}), "AXTextField ");
    EXPECT_EQ(foundID({{"title", "7"}, {"role", "AXButton"}}), "AXButton 7");
    // The sound window's unlabelled slider is the output volume.
    EXPECT_EQ(foundID({{"title", "Output volume"}, {"actionType", 4}}), "AXSlider 0");
    // "+" alone is not "1+2".
    use(oneWindow(node("onetwo", "AXButton", "1+2")));
    EXPECT_EQ(foundID({{"title", "+"}, {"role", "AXButton"}}), "(none)");
}

TEST_F(InterfacePluginTest, AFocusedSearchFieldComesFirst) {
    json desktop = fixture();
    desktop["accessibility"]["applications"][0]["focused"] = "field";
    desktop["accessibility"]["applications"][0]["windows"][0]["children"].push_back(
        {{"id", "field"}, {"role", "AXTextField"}, {"subrole", "AXSearchField"}, {"value", "q"}});
    use(desktop);
    EXPECT_EQ(foundID({{"title", "Name"}, {"actionType", 1}}), "AXTextField q");
    // A search field passes every role, so it stands in for a button too.
    EXPECT_EQ(foundID({{"title", "Save"}, {"role", "AXButton"}}), "AXTextField q");
}

// A chain of groups inside the window, a button at level `levels`.
json chain(int levels) {
    json inner = node("deep", "AXButton", "Deep");
    for (int level = 2; level < levels; ++level)
        inner = {{"role", "AXGroup"}, {"children", json::array({inner})}};
    return oneWindow(inner);
}

TEST_F(InterfacePluginTest, SearchesThirtyTwoLevelsDeepAndNoMoreThanItsBudget) {
    use(chain(32));
    EXPECT_EQ(foundID({{"title", "Deep"}, {"role", "AXButton"}}), "AXButton Deep");
    use(chain(33));
    EXPECT_EQ(foundID({{"title", "Deep"}, {"role", "AXButton"}}), "(none)");

    // A tree that loops back on itself, and one far wider than the budget.
    const json cycle = {{"id", "loop"},
                        {"role", "AXGroup"},
                        {"children", json::array({json{{"ref", "loop"}}, json{{"ref", "loop"}}})}};
    const json wide = {
        {"role", "AXGroup"},
        {"children", json::array({{{"role", "AXGroup"}, {"title", "x"}, {"copies", 30000}}})}};
    for (const json& tree : {cycle, wide}) {
        use(oneWindow(tree));
        ElementSearch search(*ax, *workspace, record);
        const auto found = loop.callOnMain([&] {
            return search.findElement({{"title", "Missing"}, {"role", "AXButton"}});
        });
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(search.visited(), 2 * ElementSearch::nodeBudget)
            << "the budget bounds the remembered walk and the fresh one";
        EXPECT_EQ(ax->readAheads(), 1);
        EXPECT_EQ(ax->readAheadElements(), tree == cycle ? 3 : ElementSearch::nodeBudget)
            << "the read-ahead reads a loop once and a huge tree up to the budget";
    }
}

// A window of `count` buttons "Item 1" … "Item N".
json items(int count) {
    json buttons = json::array();
    for (int item = 1; item <= count; ++item)
        buttons.push_back(
            node("item" + std::to_string(item), "AXButton", "Item " + std::to_string(item)));
    return {{"role", "AXGroup"}, {"children", buttons}};
}

TEST_F(InterfacePluginTest, ReadsTheTreeAheadElseWalksAndReadsAfreshOnlyWhatItFinds) {
    struct Case {
        bool readAheadFails;
        int readAheads;
        bool firstReadsEveryElement;
    };
    for (const Case c : {Case{false, 2, false}, Case{true, 0, true}}) {
        SCOPED_TRACE(c.readAheadFails ? "no read-ahead" : "read-ahead");
        use(oneWindow(items(60)));
        ax->setReadAheadFails(c.readAheadFails);
        const auto reads = [&] {
            const int before = ax->attributeReads();
            EXPECT_EQ(foundID({{"title", "Item 60"}, {"role", "AXButton"}}), "AXButton Item 60");
            return ax->attributeReads() - before;
        };
        const int first = reads();
        if (c.firstReadsEveryElement)
            EXPECT_GT(first, 60) << "the first search walks reading every element";
        else
            EXPECT_LT(first, 30) << "the first search reads afresh only what it finds";
        EXPECT_LT(reads(), 60) << "the next one walks what it remembers";
        EXPECT_EQ(ax->readAheads(), c.readAheads);
    }
}

TEST_F(InterfacePluginTest, AnOutdatedReadAheadNeverDecidesAMatch) {
    json first = node("first", "AXButton", "Save");
    first["identifier"] = "first";
    json second = node("second", "AXButton", "Keep");
    second["identifier"] = "second";
    use(oneWindow({{"role", "AXGroup"}, {"children", json::array({first, second})}}));
    const auto found = [&] {
        ElementSearch search(*ax, *workspace, record);
        return loop.callOnMain([&] {
            const auto element = search.findElement({{"title", "Save"}, {"role", "AXButton"}});
            const auto id = ax->attribute(element, "AXIdentifier");
            return std::holds_alternative<std::string>(id) ? std::get<std::string>(id) : "(none)";
        });
    };
    EXPECT_EQ(found(), "first");
    ax->setTitle("first", "Close");
    ax->setTitle("second", "Save");
    ax->setReadAheadFails(true);
    EXPECT_EQ(found(), "second")
        << "the remembered \"Save\" is read again, refused, and the fresh walk finds the other";
    ax->setReadAheadFails(false);
    ax->setTitle("second", "Keep");
    ax->setTitle("first", "Save");
    EXPECT_EQ(found(), "first") << "a new read-ahead sees the tree as it is";
}

TEST_F(InterfacePluginTest, WhatWasRememberedNeverDecidesAMatch) {
    use(oneWindow(withValue(node("play", "AXButton", ""), "Play")));
    EXPECT_EQ(foundID({{"title", "Play"}, {"role", "AXButton"}}), "AXButton Play");
    const auto button = loop.callOnMain([&] {
        ElementSearch search(*ax, *workspace, record);
        return search.findElement({{"title", "Play"}, {"role", "AXButton"}});
    });
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(
        loop.callOnMain([&] { return ax->setAttribute(button, "AXValue", std::string("Pause")); }),
        platform::AXStatus::success);
    EXPECT_EQ(foundID({{"title", "Play"}, {"role", "AXButton"}}), "(none)")
        << "the remembered title is read again before it is taken";
    EXPECT_EQ(foundID({{"title", "Pause"}, {"role", "AXButton"}}), "AXButton Pause")
        << "the remembered walk misses it; the fresh one finds it";
}

TEST_F(InterfacePluginTest, RefusesBadInputBeforeSearching) {
    struct Case {
        AnyCodableMap data;
        const char* expected;
    };
    const Case cases[] = {
        {{{"actionType", 9}, {"title", "Save"}},
         "failure: Unknown UI Element command. Choose one from the menu."},
        {{{"actionType", -1}, {"title", "Save"}},
         "failure: Unknown UI Element command. Choose one from the menu."},
        {{{"role", "AXButton"}},
         "failure: Enter a Title (the name on the button or field), or an Identifier."},
        {{{"title", "Save"}, {"applicationPath", "/opt/apps/Nowhere.desktop"}},
         "failure: \u201cNowhere\u201d is not running. Launch it, then click Test again."},
        {{{"Title", "Nothing"}, {"actionType", 6}},
         "failure: Enter a Title or Role so Qivra can find the UI element."},
        {{{"Title", "Nothing"}},
         "failure: UI element not found. Click the target app, check the Title, then click "
         "Test again."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result(c.data), c.expected);

    const int reads = ax->attributeReads();
    ax->setTrusted(false);
    EXPECT_EQ(result(command(0, "Save")),
              "failure: Accessibility permission is required for UI Element commands. Qivra Pro "
              "is not allowed to use accessibility.");
    EXPECT_EQ(ax->attributeReads(), reads) << "nothing searched without trust";
    EXPECT_EQ(ax->presses("save"), 0);
}

TEST_F(InterfacePluginTest, FindsTheApplicationByItsDesktopIDInTheBackground) {
    EXPECT_EQ(result(command(0, "7", {{"applicationPath", "com.apple.calculator"}})),
              "Did the UI Element command. \u201c7\u201d.");
    EXPECT_EQ(ax->presses("seven"), 1);
}

TEST(InterfaceVocabulary, NamesCodesAndRoles) {
    EXPECT_EQ(InterfacePlugin::resolvedActionType({{"subAction", "Press"}}), 0);
    EXPECT_EQ(InterfacePlugin::resolvedActionType({{"subAction", "Press"}, {"actionType", 5}}), 5);
    EXPECT_EQ(InterfacePlugin::resolvedActionType({{"subAction", "readValue"}, {"actionType", 2}}),
              6);
    EXPECT_EQ(InterfacePlugin::resolvedActionType({{"actionType", "9"}}), 9);
    EXPECT_EQ(InterfacePlugin::resolvedActionType({{"Action", 3}}), 3);
    EXPECT_EQ(InterfacePlugin::defaultRole(9), "");
    EXPECT_EQ(InterfacePlugin::defaultRole(-1), "");
    EXPECT_EQ(InterfacePlugin::defaultRole(7), "text");
    // Every command's default role, in AT-SPI's words, finds the element
    // kind it did when stored as an element role.
    const std::pair<std::int64_t, const char*> defaults[] = {
        {0, "AXButton"}, {1, "AXTextField"}, {2, "AXCheckBox"}, {3, "AXRadioButton"},
        {4, "AXSlider"}, {5, "AXButton"},    {6, ""},           {7, "AXTextField"}};
    for (const auto& [code, role] : defaults)
        EXPECT_EQ(InterfacePlugin::normalizedRole(InterfacePlugin::defaultRole(code)), role)
            << code;
    EXPECT_EQ(InterfacePlugin::normalizedRole("Push Button"), "AXButton");
    EXPECT_EQ(InterfacePlugin::normalizedRole("toggle button"), "AXCheckBox");
    EXPECT_EQ(InterfacePlugin::normalizedRole(" CheckBox "), "AXCheckBox");
    EXPECT_EQ(InterfacePlugin::normalizedRole("AXButton"), "AXButton");
    EXPECT_EQ(InterfacePlugin::normalizedRole("AXPopUpButton"), "AXPopUpButton");
    EXPECT_EQ(InterfacePlugin::normalizedRole(" Any"), "");
}

TEST(InterfaceParameters, ToggleWordsAndSliderValues) {
    EXPECT_EQ(InterfacePlugin::desiredToggleState({{"value", 0}}), false);
    EXPECT_EQ(InterfacePlugin::desiredToggleState({{"Value", "Checked"}}), true);
    EXPECT_EQ(InterfacePlugin::desiredToggleState({{"value", "off (now)"}}), false);
    EXPECT_EQ(InterfacePlugin::desiredToggleState({{"value", "maybe"}}), std::nullopt);
    EXPECT_EQ(InterfacePlugin::desiredToggleState({}), std::nullopt);
    EXPECT_EQ(SliderControl::requestedSliderValue({{"value", "30%"}}), 30);
    EXPECT_EQ(SliderControl::requestedSliderValue({{"value", " (40 percent)"}}), 40);
    EXPECT_EQ(SliderControl::requestedSliderValue({{"Value", true}}), 1);
    EXPECT_EQ(SliderControl::requestedSliderValue({{"value", "half"}}), 0);
    EXPECT_EQ(SliderControl::fraction(std::nan("")), 0);
    EXPECT_EQ(SliderControl::fraction(1), 1);
    EXPECT_EQ(SliderControl::fraction(250), 1);
}

TEST(ElementSearch, KnowsTheDesktopsSettingsApplications) {
    struct Case {
        std::optional<std::string> id, name;
        bool settings;
    };
    const Case cases[] = {{"org.gnome.Settings", "Settings", true},
                          {std::nullopt, "Settings", true},
                          {std::nullopt, "System Settings", true},
                          {std::nullopt, "Settings Manager", true},
                          {"systemsettings", std::nullopt, true},
                          {"xfce-settings-manager", std::nullopt, true},
                          {"org.example.Mixer", "Sound Settings", false},
                          {std::nullopt, "settings", false}};
    for (const auto& c : cases) {
        platform::RunningApplication application;
        application.bundleIdentifier = c.id;
        application.localizedName = c.name;
        EXPECT_EQ(ElementSearch::isSystemSettingsApp(application), c.settings)
            << c.id.value_or("-") << " " << c.name.value_or("-");
    }
}

TEST(SearchTexts, VariantsAndPredicates) {
    EXPECT_EQ(queryVariants(" x "),
              (std::vector<std::string>{"x", "*", "\u00d7", "multiply", "times"}));
    EXPECT_TRUE(queryVariants("   ").empty());
    EXPECT_FALSE(textsMatch({"anything"}, "  "));
    EXPECT_TRUE(textsMatch({" SAVE "}, "save"));
    EXPECT_TRUE(isCalculatorQuery("\u0667")) << "an Arabic-Indic seven";
    EXPECT_TRUE(isCalculatorQuery("Clear"));
    EXPECT_FALSE(isCalculatorQuery("77"));
    EXPECT_TRUE(isOutputVolumeQuery("Output"));
    EXPECT_FALSE(isOutputVolumeQuery(""));
    EXPECT_TRUE(isFindQuery("Search here"));
    EXPECT_TRUE(isSpellingOrWrapQuery("Word Wrap"));
}

}  // namespace
}  // namespace qivra::plugins

namespace qivra::platform {
namespace {

TEST(SimAccessibilityFixture, RefusesWhatItCannotRead) {
    for (const char* text : {
             R"({"applications": 3})",
             R"({"applications": [{"pid": "one"}]})",
             R"({"applications": [{"pid": 0}]})",
             R"({"applications": [{"pid": 1, "windows": [{"children": [{"ref": "nowhere"}]}]}]})",
             R"({"applications": [{"pid": 1, "windows": [{"frame": [1, 2]}]}]})",
             R"({"applications": [{"pid": 1, "windows": [{"copies": 1e9}]}]})",
             R"({"applications": [{"pid": 1, "windows": [{"value": [1]}]}]})",
         })
        EXPECT_THROW(SimAccessibility::fromFixture(nlohmann::json::parse(text)),
                     std::invalid_argument)
            << text;
}

}  // namespace
}  // namespace qivra::platform
