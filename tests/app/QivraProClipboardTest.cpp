#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <X11/keysym.h>
#include "tests/support/AccessibilityBus.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestTree.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

using testing::commandOption;
using testing::keyK;
// A string literal keeps the NULs and counts its own bytes.
const std::string png = [] {
    using namespace std::string_literals;
    return "\x89PNG\r\n\x1a\n\0\0\0\rIHDR-bytes"s;
}();

// What `xclip` reads from the CLIPBOARD selection as `type`.
std::string clipboardAs(const std::string& type) {
    const std::string command = "xclip -selection clipboard -o -t " + type + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    for (std::size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    return out;
}

// Our text field in front holding "hello wörld" selected, a picture on the
// clipboard (served by xclip), and qivra-pro running `command` on Ctrl+Alt+K.
// Assistive technologies are on: the commands send Ctrl+C and Ctrl+V, which
// needs the accessibility permission.
class QivraProClipboardTest : public ::testing::Test {
protected:
    QivraProClipboardTest() {
        if (!bus.ready()) throw std::runtime_error("the accessibility bus did not start");
        std::ofstream(home.path() / "picture.png", std::ios::binary) << png;
        picture = std::make_unique<testing::ChildProcess>(
            std::vector<std::string>{"xclip", "-selection", "clipboard", "-t", "image/png", "-i",
                                     (home.path() / "picture.png").string()});
        if (!testing::eventually([] { return clipboardAs("image/png") == png; }))
            throw std::runtime_error("xclip did not serve the picture");
    }
    void pressHotkeyRunning(const char* pluginClass, ActionData data) {
        app = desktop.startQivraPro(
            testing::inBuildTree(QIVRA_PRO),
            testing::hotkeyStore({.keycode = keyK, .modifiers = commandOption}, pluginClass,
                                 std::move(data)));
        user.chord({XK_Control_L, XK_Alt_L, XK_k});
    }

    testing::AccessibilityBus bus;
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD),
                                  "hello wörld"};
    std::unique_ptr<testing::ChildProcess> picture;
    testing::XTestKeys user;
    std::unique_ptr<testing::QivraPro> app;
};

TEST_F(QivraProClipboardTest, UppercaseSelectionPastesAndPutsThePictureBack) {
    pressHotkeyRunning("ClipboardShortcut", {{"actionType", 6}});
    EXPECT_EQ(desktop.textOnce("HELLO WÖRLD"), "HELLO WÖRLD") << app->activityLog();
    EXPECT_TRUE(testing::eventually([] { return clipboardAs("image/png") == png; }))
        << app->activityLog();
}

TEST_F(QivraProClipboardTest, TitleCaseTransformLeavesItsResultOnTheClipboard) {
    pressHotkeyRunning("TextTransformAction", {{"transform", "Title Case"}});
    EXPECT_EQ(desktop.textOnce("Hello Wörld"), "Hello Wörld") << app->activityLog();
    EXPECT_TRUE(testing::eventually([] { return clipboardAs("UTF8_STRING") == "Hello Wörld"; }))
        << app->activityLog();
}

}  // namespace
}  // namespace qivra
