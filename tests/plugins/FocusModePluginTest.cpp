#include "plugins/files-system/focus/FocusModePlugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimFocusService.h"
#include "platform/sim/SimKeySynth.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimWorkspace.h"
#include "plugins/files-system/focus/FocusModes.h"
#include "plugins/files-system/focus/FocusScript.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

using platform::FocusState;
using testing::described;

constexpr const char* dnd = "com.apple.donotdisturb.mode.default";

class FocusModePluginTest : public ::testing::Test {
protected:
    void writeFile(const std::string& name, const std::string& text) {
        const auto folder = home.path() / "Library/DoNotDisturb/DB";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name) << text;
    }
    std::string run(const AnyCodableMap& data) {
        return described(
            testing::runOnWorker(loop, [&] { return plugin.execute(data, {}); }).result);
    }

    testing::TempFolder home;
    platform::VirtualTimeLoop loop;
    platform::SimFocusService focus;
    platform::SimAccessibility accessibility;
    platform::SimWorkspace workspace;
    platform::SimScriptHost scripts;
    platform::SimPointerSynth pointer{loop};
    platform::SimKeySynth keys{loop};
    FocusModePlugin plugin{
        focus, ControlCenterFocus(loop, accessibility, workspace, pointer, keys, nullptr), scripts,
        loop, home.path()};
};

TEST_F(FocusModePluginTest, CommandsResolveFromExactNamesThenCodes) {
    struct Case {
        AnyCodableMap data;
        std::int64_t code;
    };
    const Case cases[] = {
        {{}, 0},
        {{{"subAction", "Toggle"}, {"actionType", 2}}, 2},
        {{{"subAction", " on "}}, 0},
        {{{"subAction", "on"}}, 1},
        {{{"subAction", "disableDND"}}, 2},
        {{{"subAction", "setFocus"}}, 3},
        {{{"Action", "2"}}, 2},
        {{{"actionType", 7}}, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FocusModePlugin::resolvedActionType(c.data), c.code);
    for (const std::int64_t code : {-1, 4, 7})
        EXPECT_EQ(
            run({{"actionType", code}}),
            "failure: Unknown Focus command. Choose Toggle, Enable, Disable, or Set by Name.");
    EXPECT_EQ(run({{"actionType", 3}, {"focusName", "  "}}),
              "failure: Enter a Focus name, for example Work or Do Not Disturb.");
    EXPECT_TRUE(focus.calls().empty());
}

TEST_F(FocusModePluginTest, ModeNamesResolveThroughAliasesThenTheConfiguration) {
    EXPECT_EQ(focus::availableModeNames(home.path()),
              (std::vector<std::string>{"Do Not Disturb", "Work", "Personal", "Sleep"}));
    writeFile("ModeConfigurations.json", R"({"data": [{"modeConfigurations": {
        "a": {"mode": {"name": "Deep Work", "modeIdentifier": "com.example.deep"}},
        "b": {"name": "reading club", "identifier": "com.example.club"},
        "key-only": {},
        "skipped": 5}}]})");
    EXPECT_EQ(focus::availableModeNames(home.path()),
              (std::vector<std::string>{"Deep Work", "key-only", "reading club"}));
    struct Case {
        std::string name;
        std::optional<std::string> identifier;
    };
    const Case cases[] = {
        {" DND ", dnd},
        {"Gaming", "com.apple.focus.gaming"},
        {"COM.APPLE.Custom", "COM.APPLE.Custom"},
        {"deep work", "com.example.deep"},
        {"Deep", "com.example.deep"},
        {"reading", "com.apple.focus.reading"},  // an alias before the configuration
        {"club", "com.example.club"},
        {"KEY-ONLY", "key-only"},
        {"Nope", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(focus::resolveModeIdentifier(c.name, home.path()), c.identifier) << c.name;
    EXPECT_EQ(run({{"subAction", "set"}, {"FocusName", "Deep"}}), "Deep is now on.");
    EXPECT_EQ(focus.state(), FocusState::on("com.example.deep"));
    EXPECT_EQ(
        run({{"actionType", 3}, {"name", "Nope"}}),
        "failure: No Focus mode named “Nope”. Choose Do Not Disturb or a mode from the menu.");
}

TEST_F(FocusModePluginTest, TheAssertionFileDecidesWhenTheSwitchCannotTell) {
    struct Case {
        std::string text;
        FocusState state;
    };
    const Case cases[] = {
        {"not json", {}},
        {R"({"other": 1})", {}},
        {R"({"data": []})", {}},
        {R"({"data": [1]})", {}},
        {R"({"data": [{}]})", FocusState::off()},
        {R"({"data": [{"storeAssertionRecords": []}]})", FocusState::off()},
        {R"({"data": [{"storeAssertionRecords": [{"assertionDetails": {}}]}]})", FocusState::off()},
        {R"({"data": [{"storeAssertionRecords": [{"assertionDetails":
            {"assertionDetailsModeIdentifier": "com.apple.focus.work"}}]}]})",
         FocusState::on("com.apple.focus.work")},
        {std::string(100, '[') + std::string(100, ']'), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(focus::assertionStateFromText(c.text), c.state) << c.text;

    // The switch cannot tell and the file says Work is on: a toggle turns Focus off.
    writeFile("Assertions.json", cases[7].text);
    EXPECT_EQ(run({}), "Focus is now off.");
    EXPECT_EQ(focus.calls(), std::vector<std::string>{"off"});
}

TEST_F(FocusModePluginTest, TogglingTurnsDoNotDisturbOnThenFocusOff) {
    const auto on = testing::runOnWorker(loop, [&] { return plugin.execute({}, {}); });
    EXPECT_EQ(described(on.result), "Do Not Disturb is now on.");
    EXPECT_DOUBLE_EQ(on.seconds, FocusModePlugin::assertionWaitSeconds);
    EXPECT_EQ(run({{"subAction", "enable"}}), "Do Not Disturb is already on.");
    EXPECT_EQ(run({{"subAction", "dnd"}}), "Focus is now off.");
    EXPECT_EQ(run({{"subAction", "off"}}), "Focus is already off.");
    EXPECT_EQ(focus.calls(), (std::vector<std::string>{"on " + std::string(dnd), "off"}));
    EXPECT_TRUE(scripts.scripts().empty());
}

TEST_F(FocusModePluginTest, WhenTheSwitchFailsTheMenuScriptIsTriedThenTheSwitchsReasonGiven) {
    focus.setState(FocusState::off());
    focus.setIneffective();
    scripts.answerNext(platform::ScriptOutcome::answered(""));
    EXPECT_EQ(run({{"subAction", "setByName"}, {"focusName", "Work"}}), "Work is now on.");
    EXPECT_EQ(scripts.scripts(), std::vector<std::string>{focus::focusScript("Work", true)});

    // The script fails too (no answer queued): the switch's own reason, else a plain one.
    EXPECT_EQ(
        run({{"subAction", "enable"}}),
        "failure: Could not change Focus: the desktop's Do Not Disturb switch did not change.");
    focus.refuse("This desktop has no Do Not Disturb switch that Qivra Pro can use.");
    EXPECT_EQ(run({{"subAction", "enable"}}),
              "failure: This desktop has no Do Not Disturb switch that Qivra Pro can use.");
    focus.setState(FocusState::on(dnd));
    EXPECT_EQ(run({{"subAction", "disable"}}),
              "failure: This desktop has no Do Not Disturb switch that Qivra Pro can use.");
    EXPECT_EQ(scripts.scripts().back(), focus::focusScript("Do Not Disturb", false));
}

TEST_F(FocusModePluginTest, TheMenuScriptEscapesTheModeName) {
    const std::string script = focus::focusScript(R"(My "Quiet" \ Time)", true);
    EXPECT_NE(script.find(R"(click menu item "My \"Quiet\" \\ Time" of menu 1)"),
              std::string::npos);
    EXPECT_TRUE(script.starts_with("tell application \"System Events\"\n"));
    EXPECT_TRUE(script.ends_with("        end try\n    end tell\nend tell"));
    const std::string off = focus::focusScript("ignored", false);
    EXPECT_EQ(off.find("ignored"), std::string::npos);
    EXPECT_TRUE(off.ends_with("        return\n    end tell\nend tell"));
}

using nlohmann::json;
using platform::PointerEvent;

json control(const std::string& id, const std::string& role, const std::string& title, double y,
             std::optional<int> value = std::nullopt) {
    json node{{"id", id}, {"role", role}, {"title", title}, {"frame", {10, y, 200, 30}}};
    if (value) node["value"] = *value;
    return node;
}

json menuItem(const std::string& id, const std::string& description, double x) {
    return {{"id", id},
            {"role", "AXMenuBarItem"},
            {"description", description},
            {"frame", {x, 0, 30, 20}}};
}

// Control Center (pid 300) with the given menu bar items and one window of
// controls. Lists, not json: clang copies a braced single item as itself.
json controlCenter(std::vector<json> items, std::vector<json> controls,
                   const std::string& bundle = "com.apple.controlcenter") {
    json app{{"pid", 300},
             {"id", bundle},
             {"name", "Control Center"},
             {"path", "/usr/share/applications/cc.desktop"},
             {"launched", 300}};
    json tree{{"pid", 300},
              {"windows", {{{"id", "window"}, {"role", "AXWindow"}, {"children", controls}}}},
              {"menuBar", {{"id", "bar"}, {"role", "AXMenuBar"}, {"children", items}}}};
    return {{"front", 300},
            {"apps", json::array({app})},
            {"accessibility", {{"applications", json::array({tree})}}}};
}

class ControlCenterFocusTest : public ::testing::Test {
protected:
    bool change(const json& desktop, const std::string& name, bool enable) {
        workspace = platform::SimWorkspace::fromFixture(desktop);
        ax = platform::SimAccessibility::fromFixture(desktop["accessibility"], &loop);
        pointer.whenPosted([this](const PointerEvent& event) {
            if (event.kind == PointerEvent::Kind::buttonUp) ax->clickAt(event.at);
        });
        ControlCenterFocus focus(loop, *ax, *workspace, pointer, keys, nullptr);
        return testing::runOnWorker(loop, [&] { return focus.change(name, enable, {}); }).result;
    }

    bool clicked(platform::ScreenPoint point) const {
        const auto events = pointer.events();
        return std::any_of(events.begin(), events.end(), [&](const PointerEvent& event) {
            return event.kind == PointerEvent::Kind::buttonUp && event.at == point;
        });
    }

    platform::VirtualTimeLoop loop;
    std::unique_ptr<platform::SimWorkspace> workspace;
    std::unique_ptr<platform::SimAccessibility> ax;
    platform::SimPointerSynth pointer{loop};
    platform::SimKeySynth keys{loop};
};

TEST_F(ControlCenterFocusTest, ControlCenterIsFoundByItsIdentifierOrNameAndNeedsTrust) {
    const std::vector<json> items = {menuItem("focus", "Focus", 10)};
    const std::vector<json> controls = {control("work", "AXCheckBox", "Work", 40, 0)};
    json untrusted = controlCenter(items, controls);
    untrusted["accessibility"]["trusted"] = false;
    EXPECT_FALSE(change(untrusted, "Work", true));
    EXPECT_TRUE(ax->log().empty());
    json other = controlCenter(items, controls, "org.other.Panel");
    other["apps"][0]["name"] = "Panel";
    EXPECT_FALSE(change(other, "Work", true));
    EXPECT_TRUE(ax->log().empty());
    EXPECT_TRUE(change(controlCenter(items, controls, "org.other.Panel"), "Work", true))
        << "found by its name alone";
    EXPECT_EQ(ax->presses("work"), 1);
}

TEST_F(ControlCenterFocusTest, TurningOnOpensTheFocusMenuAndPressesTheMode) {
    const std::vector<json> items = {menuItem("cc", "Control Center", 10),
                                     menuItem("focus", "Focus", 50)};
    const std::vector<json> controls = {control("work", "AXCheckBox", "Work", 40, 0),
                                        control("dnd", "AXCheckBox", "Do Not Disturb", 80, 0)};
    EXPECT_TRUE(change(controlCenter(items, controls), "Work", true));
    EXPECT_TRUE(clicked({65, 10})) << "the Focus menu bar item, not Control Center's";
    EXPECT_FALSE(clicked({25, 10}));
    EXPECT_EQ(ax->presses("work"), 1);
    EXPECT_EQ(ax->presses("dnd"), 0);
    // A mode the window lacks falls back to Do Not Disturb.
    EXPECT_TRUE(change(controlCenter(items, controls), "Gaming", true));
    EXPECT_EQ(ax->presses("dnd"), 1);
}

TEST_F(ControlCenterFocusTest, TurningOffClicksTheControlThatIsOn) {
    const std::vector<json> items = {menuItem("cc", "Control Center", 10)};
    const std::vector<json> controls = {control("dnd", "AXCheckBox", "Do Not Disturb", 40, 1),
                                        control("work", "AXCheckBox", "Work", 80, 0)};
    EXPECT_TRUE(change(controlCenter(items, controls), "Do Not Disturb", false));
    EXPECT_EQ(ax->presses("dnd"), 1);
    EXPECT_EQ(ax->presses("work"), 0);
}

TEST_F(ControlCenterFocusTest, WithAFocusMenuExtraTurningOffForcesTheFirstModeControl) {
    const std::vector<json> controls = {control("work", "AXCheckBox", "Work", 40, 0),
                                        control("personal", "AXCheckBox", "Personal", 80, 0)};
    // Nothing is on and two modes show: without a separate Focus item there is nothing to do.
    EXPECT_TRUE(change(controlCenter({menuItem("cc", "Control Center", 10)}, controls),
                       "Do Not Disturb", false));
    EXPECT_EQ(ax->presses("work") + ax->presses("personal"), 0);
    const std::vector<json> forced = {menuItem("cc", "Control Center", 10),
                                      menuItem("focus", "Focus", 50)};
    EXPECT_TRUE(change(controlCenter(forced, controls), "Do Not Disturb", false));
    EXPECT_EQ(ax->presses("work"), 1);
    EXPECT_EQ(ax->presses("personal"), 0);
}

}  // namespace
}  // namespace qivra::plugins
