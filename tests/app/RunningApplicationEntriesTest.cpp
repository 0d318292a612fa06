#include "app/RunningApplicationEntries.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/sim/SimWorkspace.h"

namespace qivra::app {
namespace {

using Kind = platform::MenuEntry::Kind;

// Three programs and this product: a hidden editor, a terminal in front and a
// background helper; the list names the two regular others by name with
// their icons, and choosing the hidden one brings it back to the front.
TEST(RunningApplicationEntries, ListsTheOtherProgramsByNameAndBringsTheChosenOneToTheFront) {
    const auto workspace = platform::SimWorkspace::fromFixture(nlohmann::json::parse(R"({
        "own": "qivra-pro", "front": 102,
        "apps": [
            {"pid": 100, "id": "qivra-pro", "name": "Qivra Pro", "launched": 1},
            {"pid": 101, "id": "org.gnome.gedit", "name": "gedit", "launched": 3,
             "path": "/usr/share/applications/org.gnome.gedit.desktop", "hidden": true},
            {"pid": 102, "id": "debian-xterm", "name": "XTerm", "launched": 2,
             "path": "/usr/share/applications/debian-xterm.desktop"},
            {"pid": 103, "id": "helper", "name": "Helper", "policy": "accessory"}]})"));
    workspace->setIconName("/usr/share/applications/org.gnome.gedit.desktop", "org.gnome.gedit");
    workspace->setIconName("/usr/share/applications/debian-xterm.desktop", "xterm-color");

    const auto entries = runningApplicationEntries(*workspace);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].title, "gedit");
    EXPECT_EQ(entries[0].icon, "org.gnome.gedit");
    EXPECT_FALSE(entries[0].checked);
    EXPECT_EQ(entries[1].title, "XTerm");
    EXPECT_EQ(entries[1].icon, "xterm-color");
    EXPECT_TRUE(entries[1].checked) << "the front program is marked";
    for (const auto& entry : entries)
        EXPECT_EQ(entry.kind, Kind::action);

    entries[0].action();
    const auto front = workspace->frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->pid, 101);
    EXPECT_FALSE(workspace->application(101)->hidden);
}

TEST(RunningApplicationEntries, SaysSoWhenNothingElseRuns) {
    platform::SimWorkspace workspace;
    workspace.launch({"qivra-pro", "Qivra Pro", {}, 100});
    const auto entries = runningApplicationEntries(workspace);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, Kind::label);
    EXPECT_EQ(entries[0].title, "No running applications");
}

}  // namespace
}  // namespace qivra::app
