// The Type Text command's paste on a desktop: openbox, a terminal that never
// fetches the clipboard and the test text field, which does; the clipboard
// is this process's own, served by the loop that runs beside the command.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <fstream>
#include <future>

#include "platform/clipboard/ClipboardPaste.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/OwnKeyEvents.h"
#include "platform/linux/X11KeySynth.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtEventLoop.h"
#include "plugins/input-text-scripts/TypeTextPlugin.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/Openbox.h"
#include "tests/support/QtLoop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/XclipOwner.h"

namespace qivra::plugins {
namespace {

using testing::waitUntil;

class TypeTextDesktopTest : public ::testing::Test {
protected:
    // Pastes `text` on a worker, as the engine runs commands.
    PluginResult paste(const std::string& text) {
        return testing::runBesideQtLoop([&] {
            return plugin.execute({{"text", AnyCodable(text)}, {"usePaste", AnyCodable(true)}}, {});
        });
    }
    // The application in front is the one started as `pid`.
    bool inFront(pid_t pid) const {
        const auto front = workspace.frontmostApplication();
        return front && front->pid == pid;
    }

    const testing::Openbox openbox;
    testing::QtTestApp<QGuiApplication> app;
    testing::TempFolder folder;
    platform::QtEventLoop loop;
    platform::LinuxWorkspace workspace{
        "qivra-pro", testing::fakeEnvironment(
                         {{"DISPLAY", std::getenv("DISPLAY")}, {"HOME", folder.path().string()}})};
    platform::X11KeySynth keys{std::make_shared<platform::OwnKeyEvents>()};
    platform::QtClipboard clipboard{loop};
    TypingTargetContext typingTarget;
    TypeTextPlugin plugin{loop, keys, workspace, typingTarget, clipboard};
};

TEST_F(TypeTextDesktopTest, APasteNobodyFetchedFailsAndTheClipboardComesBack) {
    ASSERT_TRUE(openbox.ready());
    QGuiApplication::clipboard()->setText("the user's own");
    testing::ChildProcess terminal({"xterm", "-e", "sleep", "100"});
    ASSERT_TRUE(waitUntil(testing::Openbox::woken([&] { return inFront(terminal.pid()); })));
    EXPECT_EQ(paste("pasted"), PluginResult::failure(platform::pasteNotTakenText));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "the user's own");
}

// Another program owns a picture of megabytes: the paste keeps it (read on
// the command's worker) and, although nobody fetched the text, puts it back
// byte for byte, now served by this process.
TEST_F(TypeTextDesktopTest, APasteNobodyFetchedPutsAnotherProgramsLargePictureBack) {
    ASSERT_TRUE(openbox.ready());
    const std::string picture = testing::noisePng(1000);
    ASSERT_GT(picture.size(), 2'000'000u);
    const testing::XclipOwner owner(folder.path(), "image/png", picture);
    ASSERT_TRUE(waitUntil([&] { return owner.serving(); }));
    testing::ChildProcess terminal({"xterm", "-e", "sleep", "100"});
    ASSERT_TRUE(waitUntil(testing::Openbox::woken([&] { return inFront(terminal.pid()); })));
    EXPECT_EQ(paste("pasted"), PluginResult::failure(platform::pasteNotTakenText));
    // Served by this loop while xclip reads.
    auto restored =
        std::async(std::launch::async, [] { return testing::clipboardBytesAs("image/png"); });
    ASSERT_TRUE(waitUntil(
        [&] { return restored.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const std::string back = restored.get();
    EXPECT_TRUE(back == picture) << back.size() << " bytes back of " << picture.size();
}

TEST_F(TypeTextDesktopTest, APasteTheFieldFetchedSucceedsAndTheClipboardComesBack) {
    ASSERT_TRUE(openbox.ready());
    QGuiApplication::clipboard()->setText("the user's own");
    const auto file = folder.path() / "field.txt";
    testing::ChildProcess field({qivra::testing::inBuildTree(QIVRA_TEST_TEXTFIELD), file.string()});
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(file); }));
    ASSERT_TRUE(waitUntil(testing::Openbox::woken([&] { return inFront(field.pid()); })));
    EXPECT_EQ(paste("pasted \u2713"), PluginResult::success());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "the user's own");
    EXPECT_TRUE(waitUntil([&] {
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        return text.substr(text.find('\n') + 1) == "pasted \u2713";
    }));
}

}  // namespace
}  // namespace qivra::plugins
