#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>

#include "editor/speech/SpeechClipboardPanelManager.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/editor/QmlWindows.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FocusedLineEdit.h"
#include "tests/support/Openbox.h"
#include "tests/support/QtLoop.h"

namespace qivra::editor {
namespace {

// Runs Qt's loop until `done` holds or ten seconds pass.
template <class F>
bool eventually(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        qivra::testing::waitForEvents();
    }
    return true;
}

std::string output(const std::vector<std::string>& arguments) {
    return platform::PosixProcessRunner().run({arguments, platform::seconds(5)}).output;
}

// Under openbox the staging panel shows up in front while the text field
// the user types into keeps the keyboard focus.
TEST(SpeechPanelDesktop, StagingPanelAppearsWithoutTakingTheFocus) {
    // Widgets for the text field; the process keeps it to its end.
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    (void)app;
    const qivra::testing::Openbox openbox;
    ASSERT_TRUE(openbox.ready());
    qivra::testing::FocusedLineEdit field;
    // The window manager may take a moment to make the field active.
    std::string focused;
    ASSERT_TRUE(eventually([&] {
        focused = output({"xdotool", "getactivewindow"});
        return !focused.empty();
    }));

    platform::VirtualTimeLoop loop;
    platform::SimClipboard clipboard(loop);
    qivra::testing::QmlWindows qml;
    SpeechClipboardPanelManager panel(clipboard, qml.engine());
    panel.present("dictated words", "the field", false, nullptr, nullptr);
    EXPECT_TRUE(eventually([] {
        qivra::testing::QmlWindows::settle();
        return output({"wmctrl", "-l"}).find("Clipboard Staging") != std::string::npos;
    }));
    qivra::testing::QmlWindows::settle();
    EXPECT_EQ(output({"xdotool", "getactivewindow"}), focused);
}

}  // namespace
}  // namespace qivra::editor
