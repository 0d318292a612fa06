#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <X11/keysym.h>
#include "platform/files/AtomicFile.h"
#include "tests/support/MonitorRecording.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/PulseServer.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

using testing::commandOption;
using testing::keyJ;
using testing::keyK;

// One shortcut per hotkey, each running one command.
DataStore storeOf(const std::vector<std::pair<HotkeyTrigger, Action>>& bindings) {
    DataStore store;
    for (const auto& [hotkey, action] : bindings) {
        const EntityID shortcut = store.nextShortcut();
        store.shortcuts.push_back(Shortcut{.id = shortcut, .name = action.name});
        Action command = action;
        command.id = store.nextAction();
        store.linkAction(command, shortcut);
        store.linkLauncher({store.nextLauncher(), hotkey}, shortcut);
    }
    return store;
}

// Whether qivra-pro shows a pop-up menu: a window of its own that the
// window manager does not manage (override-redirect), mapped.
bool popUpMenuShown() {
    return std::system(
               "for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do "
               "xwininfo -id $w | grep -q 'Override Redirect State: yes' && "
               "xwininfo -id $w | grep -q 'Map State: IsViewable' && "
               "xprop -id $w WM_CLASS | grep -q '\"qivra-pro\"' && exit 0; done; "
               "exit 1") == 0;
}

// A user opens a document with a hotkey: it shows in the application the
// user's mimeapps.list names for its type (the test field, which shows the
// path it was given). The recent documents menu, chosen with the keys,
// opens it again.
TEST(QivraProDocumentsTest, AHotkeyOpensADocumentAndTheRecentMenuOpensItAgain) {
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    const auto shown = home / "shown.txt";
    std::filesystem::create_directories(home / "data/applications");
    std::ofstream(home / "data/applications/org.qivra.Viewer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Viewer\nExec="
        << testing::inBuildTree(QIVRA_TEST_TEXTFIELD).string() << " " << shown.string() << " %f\n";
    std::filesystem::create_directories(home / "config");
    std::ofstream(home / "config/mimeapps.list")
        << "[Default Applications]\ntext/plain=org.qivra.Viewer.desktop\n";
    const auto document = home / "My plans.txt";
    std::ofstream(document) << "the plans\n";
    const auto shownPath = [&] {
        const auto contents = platform::readWholeFile(shown).value_or("");
        const auto line = contents.find('\n');
        return line == std::string::npos ? std::string() : contents.substr(line + 1);
    };

    const auto app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        storeOf({{{.keycode = keyK, .modifiers = commandOption},
                  Action{.name = "Plans",
                         .pluginClass = "DocumentShortcut",
                         .data = {{"actionType", 1}, {"documentPath", document.string()}}}},
                 {{.keycode = keyJ, .modifiers = commandOption},
                  Action{.name = "Recent",
                         .pluginClass = "DocumentShortcut",
                         .data = {{"actionType", 3}}}}}));
    testing::XTestKeys user;
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    ASSERT_TRUE(testing::eventually([&] { return shownPath() == document.string(); }))
        << shownPath() << "\n"
        << app->activityLog();

    std::filesystem::remove(shown);
    user.chord({XK_Control_L, XK_Alt_L, XK_j});
    ASSERT_TRUE(testing::eventually(popUpMenuShown)) << app->activityLog();
    // The document opened first heads the menu.
    user.chord({XK_Down});
    user.chord({XK_Return});
    EXPECT_TRUE(testing::eventually([&] { return shownPath() == document.string(); }))
        << shownPath() << "\n"
        << app->activityLog();
}

// A hotkey bound to Speak "Hello" is heard on the user's speaker (the
// private sound server's first sink).
TEST(QivraProSpeechTest, AHotkeySpeaksHelloOnTheSpeaker) {
    testing::PulseServer server;
    testing::TempFolder home;
    testing::FieldDesktop desktop(home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD));
    testing::MonitorRecording speaker(home / "monitor.raw");
    ASSERT_TRUE(speaker.started());
    const auto app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO),
        testing::hotkeyStore({.keycode = keyK, .modifiers = commandOption}, "SpeechAction",
                             {{"subAction", "say"}, {"text", "Hello"}}));
    EXPECT_EQ(speaker.audible(), 0.0) << "nothing before the hotkey";
    testing::XTestKeys user;
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    // espeak-ng says "Hello" in about half a second.
    EXPECT_TRUE(testing::eventually([&] { return speaker.audible() > 0.25; }))
        << speaker.audible() << "\n"
        << app->activityLog();
}

}  // namespace
}  // namespace qivra
