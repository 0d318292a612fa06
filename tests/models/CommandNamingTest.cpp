#include "models/commands/CommandNaming.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/support/ScopedIcuLocale.h"

namespace qivra {
namespace {

struct NamingCase {
    std::string pluginClass;
    AnyCodableMap data;
    std::string expected;
};

void expectNames(const std::vector<NamingCase>& cases) {
    // One comparison of the naming rule follows the user's locale.
    testing::ScopedIcuLocale english("en_US");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CommandNaming::suggestedName(c.pluginClass, c.data), c.expected);
    }
}

TEST(CommandNamingTest, GenericNameIsCommandAndTheNumber) {
    EXPECT_EQ(CommandNaming::genericName(1), "Command1");
    EXPECT_EQ(CommandNaming::genericName(12), "Command12");
    EXPECT_EQ(CommandNaming::genericName(std::numeric_limits<std::uint32_t>::max()),
              "Command4294967295");
}

TEST(CommandNamingTest, ApplicationCommands) {
    const std::string app = "ApplicationShortcut";
    expectNames({
        {app, {{"actionType", 1}, {"appName", "Safari.app"}}, "Launch Safari"},
        {app,
         {{"actionType", 1}, {"appName", "  "}, {"applicationPath", "/Applications/Mail.app"}},
         "Launch Mail"},
        {app,
         {{"applicationPath", "/usr/share/applications/org.gnome.Nautilus.desktop"}},
         "Launch org.gnome.Nautilus"},
        {app, {{"actionType", 1}}, "Launch Application"},
        {app, {}, "Launch Application"},
        {app, {{"appName", "Safari.APP"}}, "Launch Safari"},
        {app, {{"appName", "Archive.zip"}}, "Launch Archive.zip"},
        {app, {{"appName", ".app"}, {"applicationPath", "/opt/Tool.app"}}, "Launch .app"},
        {app, {{"actionType", "6"}, {"appName", "Notes"}}, "Switch to Notes"},
        {app, {{"actionType", 13.9}, {"appName", "Notes"}}, "Hide Notes"},
        {app, {{"actionType", 16}, {"applicationPath", "/Applications/Xcode.app/"}}, "Quit Xcode"},
        {app, {{"actionType", 19}, {"appName", "Mail"}}, "Relaunch Mail"},
        {app, {{"actionType", 2}, {"appName", "Mail"}}, "Menu of Running Applications"},
        {app, {{"actionType", 22}}, "Switch to Previous Front"},
        {app, {{"actionType", 0}, {"appName", "Mail"}}, "Application"},
        {app, {{"actionType", 23}}, "Application"},
        {app, {{"actionType", true}}, "Launch Application"},
        // A value with no integer reading counts as 1.
        {app, {{"actionType", "six"}, {"appName", "Mail"}}, "Launch Mail"},
    });
}

TEST(CommandNamingTest, PauseAndWaitCommands) {
    const std::string pause = "PauseShortcut";
    expectNames({
        {pause, {{"duration", 1}}, "Pause 1 second"},
        {pause, {{"duration", 1.0}}, "Pause 1 second"},
        {pause, {{"duration", 0.5}}, "Pause 0.5 seconds"},
        {pause, {{"duration", 2}}, "Pause 2 seconds"},
        {pause, {{"duration", 0}}, "Pause 0 seconds"},
        {pause, {{"duration", -3.0}}, "Pause -3 seconds"},
        {pause, {{"duration", 2.5}}, "Pause 2.5 seconds"},
        {pause, {{"duration", 1e20}}, "Pause 1e+20 seconds"},
        {pause, {{"duration", false}}, "Pause 0 seconds"},
        // Texts are not read as numbers here.
        {pause, {{"duration", "3"}}, "Pause 1 second"},
        {pause, {}, "Pause 1 second"},
        {pause, {{"actionType", 0}}, "Pause / Wait"},
        {pause, {{"actionType", 15}}, "Pause / Wait"},
        {pause, {{"actionType", 2}, {"appName", "Mail.app"}}, "Wait Until App Launches: Mail"},
        {pause, {{"actionType", 2}}, "Wait Until App Launches"},
        {pause, {{"actionType", 3}, {"appName", "Mail"}}, "Wait Until Any App Launches"},
        {pause,
         {{"actionType", 8}, {"applicationPath", "/Applications/Music.app"}},
         "Wait Until App Goes to Background: Music"},
        // Window titles are neither cut at a slash nor at 40 characters.
        {pause,
         {{"actionType", 11},
          {"windowTitle", " Report 2024/Q1 - the long quarterly budget review "}},
         "Wait Until Window Title Contains: Report 2024/Q1 - the long quarterly budget review"},
        {pause, {{"actionType", 14}, {"windowTitle", "Inbox"}}, "Wait Until Window Title Changes"},
    });
}

TEST(CommandNamingTest, OtherCommandsTakeALabelAndADetail) {
    const std::string fifty(50, 'x');
    expectNames({
        {"KeyboardShortcut", {{"text", "Hello"}}, "Type Text: Hello"},
        {"KeyboardShortcut", {{"text", fifty}}, "Type Text: " + fifty.substr(0, 40)},
        // Cut by characters as a reader counts them, not by bytes.
        {"KeyboardShortcut",
         {{"text", std::string(20, 'a') + "\u00E9\u0301" + std::string(25, 'b')}},
         "Type Text: " + std::string(20, 'a') + "\u00E9\u0301" + std::string(19, 'b')},
        {"URLShortcut", {{"url", "https://example.com/docs/page"}}, "URL / Email: page"},
        {"URLShortcut", {{"url", "https://example.com/"}}, "URL / Email: example.com"},
        {"KeyboardShortcut", {{"text", "and/or"}}, "Type Text: or"},
        {"DocumentShortcut",
         {{"documentPath", "  /home/ana/Notes.txt \n"}},
         "Open Document: Notes.txt"},
        {"DocumentShortcut",
         {{"text", ""}, {"url", 5}, {"documentPath", "/tmp/a.pdf"}},
         "Open Document: a.pdf"},
        {"FolderShortcut", {{"folderPath", "/"}}, "Folder Menu: /"},
        {"CommandShortcut", {{"command", "ls -la"}, {"text", "first"}}, "Shell Command: first"},
        {"MenuShortcut", {{"appName", "Finder.app"}}, "Menu Item: Finder"},
        {"ClipboardShortcut", {}, "Clipboard"},
        {"SpeechAction", {{"text", "SPEECH"}}, "Speech"},
        {"CustomPlugin", {}, "CustomPlugin"},
        {"keyboardshortcut", {}, "keyboardshortcut"},
        {"QivraShortcut", {{"subAction", "openEditor"}}, "Open Editor"},
        {"QivraShortcut", {{"subAction", "openEditor"}, {"text", "Editor"}}, "Open Editor"},
        {"QivraShortcut", {{"subAction", "openEditor"}, {"text", "EDITOR"}}, "Open Editor"},
        {"QivraShortcut", {{"subAction", "openEditor"}, {"text", "Édito"}}, "Open Editor: Édito"},
        {"PauseLike",
         {{"subAction", "waitLaunchApp"}, {"appName", "Mail"}},
         "Wait Launch App: Mail"},
        {"WindowShortcut", {{"subAction", "top_left"}}, "Top Left"},
        {"SystemShortcut", {{"subAction", "toggleDND"}}, "Toggle D N D"},
        {"SystemShortcut", {{"subAction", "__sleep--now_"}}, "Sleep Now"},
        {"SystemShortcut", {{"subAction", "\u00DFtraße"}}, "SStraße"},
        {"SystemShortcut", {{"subAction", ""}}, "System Action"},
        {"SystemShortcut", {{"subAction", 3}}, "System Action"},
    });
}

TEST(CommandNamingTest, SuggestChoosesBetweenDescriptiveAndPlainNames) {
    const AnyCodableMap data{{"text", "Hello"}};
    EXPECT_EQ(CommandNaming::nameForNewCommand(7, "KeyboardShortcut", data, true),
              "Type Text: Hello");
    EXPECT_EQ(CommandNaming::nameForNewCommand(7, "KeyboardShortcut", data, false), "Command7");
    EXPECT_EQ(CommandNaming::nameAfterParameterChange("Mine", "KeyboardShortcut", data, true),
              "Type Text: Hello");
    EXPECT_EQ(CommandNaming::nameAfterParameterChange("Mine", "KeyboardShortcut", data, false),
              "Mine");
}

}  // namespace
}  // namespace qivra
