#include "platform/qt/QtClipboard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <atomic>
#include <fstream>
#include <future>

#include "platform/qt/QtEventLoop.h"
#include "tests/support/CommandOutput.h"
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
    const std::int64_t before = clipboard.changeCount();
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
    // Another program's copy moves the change count, as our own writes do.
    spinUntil([&] { return clipboard.changeCount() != before; });
    kill(xclip, SIGTERM);
    waitpid(xclip, nullptr, 0);
    const std::int64_t afterCopy = clipboard.changeCount();
    clipboard.setText("ours");
    EXPECT_NE(clipboard.changeCount(), afterCopy);

    std::atomic<bool> done = false;
    loop.async([&] {
        clipboard.setText("from a worker");
        done = true;
    });
    spinUntil([&] { return done.load(); });
    EXPECT_EQ(clipboard.text(), "from a worker");
}

TEST_F(QtClipboardTest, SnapshotRestoresEveryType) {
    ASSERT_TRUE(clipboard.status().usable());
    const std::string png("\x89PNG\r\n\x1a\n\0\x01", 10);
    clipboard.restore({{"image/png", png}, {plainTextType, "caption"}});
    const auto saved = clipboard.snapshot();
    auto has = [&](const ClipboardContents& contents, const std::string& type) {
        for (const auto& [t, data] : contents)
            if (t == type) return std::optional(data);
        return std::optional<std::string>();
    };
    ASSERT_EQ(has(saved, "image/png"), png);

    clipboard.setText("pasted");
    EXPECT_FALSE(has(clipboard.snapshot(), "image/png"));
    clipboard.restore(saved);
    EXPECT_EQ(has(clipboard.snapshot(), "image/png"), png);
    EXPECT_EQ(clipboard.text(), "caption");

    clipboard.restore({});
    EXPECT_EQ(clipboard.text(), std::nullopt);
}

TEST_F(QtClipboardTest, OtherProgramsPasteExactlyTheTextSet) {
    ASSERT_TRUE(clipboard.status().usable());
    std::string large;  // more than one X request: served in INCR chunks
    while (large.size() < 300'000)
        large += "ligne \u2713 \U0001F44D\U0001F3FD " + std::to_string(large.size()) + "\n";
    const std::pair<std::string, std::string> cases[] = {
        {"h\u00E9llo \u2713", "h\u00E9llo \u2713"},
        {large, large},
        {"a\xFF"
         "b",
         "a\uFFFDb"},  // malformed input is read as Qt reads text
    };
    for (const auto& [text, pasted] : cases) {
        SCOPED_TRACE(pasted.substr(0, 20));
        clipboard.setText(text);
        const auto fetches = clipboard.fetchCount();
        EXPECT_EQ(clipboard.text(), pasted);
        EXPECT_EQ(clipboard.fetchCount(), fetches) << "our own read is no other program's fetch";
        // Served by this loop while xclip reads.
        auto output = std::async(std::launch::async, [] {
            return testing::commandOutput("xclip -selection clipboard -o -t UTF8_STRING");
        });
        spinUntil(
            [&] { return output.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        EXPECT_EQ(output.get(), pasted);
        EXPECT_NE(clipboard.fetchCount(), fetches);
    }
}

}  // namespace
}  // namespace qivra::platform
