#include "platform/qt/QtClipboard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <atomic>
#include <fstream>

#include "platform/qt/QtEventLoop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace qivra::platform {
namespace {

class QtClipboardTest : public ::testing::Test {
protected:
    using App = testing::QtTestApp<QGuiApplication>;
    static void spinUntil(const std::function<bool()>& done) { App::spinUntil(done); }

    App app;
    QtEventLoop loop;
    QtClipboard clipboard{loop};
};

TEST_F(QtClipboardTest, ReadsWhatAnotherProgramOwnsAndWritesFromWorkers) {
    ASSERT_TRUE(clipboard.status().usable());
    // xclip keeps serving the selection until it is ended.
    testing::TempFolder folder;
    std::ofstream(folder / "text") << "from xclip";
    const std::string path = (folder / "text").string();
    const char* args[] = {"xclip", "-selection", "clipboard", "-i", path.c_str(), nullptr};
    pid_t xclip = 0;
    ASSERT_EQ(posix_spawnp(&xclip, "xclip", nullptr, nullptr, const_cast<char**>(args), environ),
              0);
    std::optional<std::string> seen;
    spinUntil([&] {
        seen = clipboard.text();
        return seen == "from xclip";
    });
    kill(xclip, SIGTERM);
    waitpid(xclip, nullptr, 0);

    std::atomic<bool> done = false;
    loop.async([&] {
        clipboard.setText("from a worker");
        done = true;
    });
    spinUntil([&] { return done.load(); });
    EXPECT_EQ(clipboard.text(), "from a worker");
}

}  // namespace
}  // namespace qivra::platform
