#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files/AtomicFile.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/qt/QtEventLoop.h"
#include "plugins/input-text-scripts/URLPlugin.h"
#include "tests/support/QtLoop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

namespace fs = std::filesystem;

// A user's desktop where recorder applications are the defaults for mail
// and for a "qivratest:" scheme, and one more is chosen by name: each writes
// the address it was started with into a file of its own.
struct RecorderDesktop {
    explicit RecorderDesktop(const fs::path& home) : home(home) {
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_DIRS", (home / "system").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (home / "etc").c_str(), 1);
        fs::create_directories(home / "data/applications");
        fs::create_directories(home / "config");
        const fs::path recorder = home / "record";
        std::ofstream(recorder)
            << "#!/bin/sh\nprintf '%s' \"$2\" > \"$1.part\" && mv \"$1.part\" \"$1\"\n";
        fs::permissions(recorder, fs::perms::owner_all);
        install("org.example.MailRecorder", "Mail Recorder", "mail");
        install("org.example.TestRecorder", "Test Recorder", "test");
        install("org.example.Chosen", "Chosen Recorder", "chosen");
        std::ofstream(home / "config/mimeapps.list")
            << "[Default Applications]\n"
               "x-scheme-handler/mailto=org.example.MailRecorder.desktop\n"
               "x-scheme-handler/qivratest=org.example.TestRecorder.desktop;\n";
    }
    void install(const std::string& id, const std::string& name, const std::string& output) {
        std::ofstream(home / "data/applications" / (id + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=" << name
            << "\nExec=" << (home / "record").string() << " " << (home / output).string()
            << " %u\n";
    }
    fs::path home;
};

class URLDesktopTest : public ::testing::Test {
protected:
    // What the recorder wrote to `output`; xdg-open may take a few seconds.
    std::string recorded(const std::string& output) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::string text;
        while (text.empty() && std::chrono::steady_clock::now() < deadline) {
            testing::waitForEvents();
            text = platform::readWholeFile(home.path() / output).value_or("");
        }
        return text;
    }

    testing::TempFolder home;
    RecorderDesktop desktop{home.path()};
    testing::QtTestApp<QCoreApplication> app;
    platform::QtEventLoop loop;
    platform::LinuxWorkspace workspace;
    URLPlugin plugin{workspace, loop};
};

TEST_F(URLDesktopTest, TheDefaultHandlersReceiveExactlyTheBuiltAddress) {
    EXPECT_EQ(plugin.execute({{"actionType", AnyCodable(2)},
                              {"address", AnyCodable("a&b@x.org")},
                              {"subject", AnyCodable("a+b")},
                              {"application", AnyCodable("Firefox")}},
                             {}),
              PluginResult::success());
    EXPECT_EQ(recorded("mail"), "mailto:a%26b@x.org?subject=a%2Bb");
    EXPECT_EQ(plugin.execute({{"url", AnyCodable("qivratest:one two?x=1&y=+")}}, {}),
              PluginResult::success());
    EXPECT_EQ(recorded("test"), "qivratest:one%20two?x=1&y=+");
    EXPECT_EQ(plugin.execute({{"url", AnyCodable("nohandler:x")}}, {}),
              PluginResult::failure(
                  "No application on this computer can open nohandler: addresses (no desktop "
                  "entry handles x-scheme-handler/nohandler). Check the URL, "
                  "or install or choose an application to open it with."));
}

TEST_F(URLDesktopTest, AChosenApplicationIsFoundByNameIdOrEntryFile) {
    const fs::path entry = home.path() / "data/applications/org.example.Chosen.desktop";
    EXPECT_EQ(workspace.resolveApplication("Chosen Recorder"), entry.string());
    EXPECT_EQ(workspace.resolveApplication("org.example.Chosen"), entry.string());
    EXPECT_EQ(workspace.resolveApplication(entry.string()), entry.string());
    EXPECT_EQ(workspace.resolveApplication("org.example.Missing"), std::nullopt);
    EXPECT_EQ(workspace.resolveApplication("/etc/passwd"), std::nullopt);
    EXPECT_TRUE(workspace.hasURLHandler("mailto"));
    EXPECT_FALSE(workspace.hasURLHandler("nohandler"));

    EXPECT_EQ(plugin.execute({{"url", AnyCodable("qivratest:chosen")},
                              {"applicationPath", AnyCodable("Chosen Recorder")}},
                             {}),
              PluginResult::success());
    EXPECT_EQ(recorded("chosen"), "qivratest:chosen");
}

}  // namespace
}  // namespace qivra::plugins
