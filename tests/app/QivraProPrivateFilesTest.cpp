// What the programs leave in a user's home folder is the user's alone, also
// under the usual umask: Qt's own caches of the product and the settings
// file included.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/GnomeKeyring.h"
#include "tests/support/Openbox.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

// Caches the system's libraries keep for every program (fonts, the GL
// driver's shaders): neither made nor named by the product.
const std::set<fs::path> othersCaches = {".cache/fontconfig", ".cache/mesa_shader_cache",
                                         ".cache/mesa_shader_cache_db"};

// Each entry below `home` with a mode other than 0700 (folders) or 0600
// (everything else), as "path mode".
std::vector<std::string> openEntries(const fs::path& home) {
    std::vector<std::string> open;
    for (auto entry = fs::recursive_directory_iterator(home);
         entry != fs::recursive_directory_iterator(); ++entry) {
        const fs::path relative = fs::relative(entry->path(), home);
        if (othersCaches.contains(relative)) {
            entry.disable_recursion_pending();
            continue;
        }
        struct stat info {};
        if (::lstat(entry->path().c_str(), &info) != 0 || S_ISLNK(info.st_mode)) continue;
        const mode_t mode = info.st_mode & 07777;
        if (mode != (S_ISDIR(info.st_mode) ? 0700u : 0600u)) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "%04o", mode);
            open.push_back(relative.string() + " " + octal);
        }
    }
    return open;
}

// The entries of `folder` the product or an earlier build of it named.
std::set<std::string> productEntries(const fs::path& folder) {
    std::set<std::string> named;
    if (!fs::exists(folder)) return named;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        if (name.find("qivra") != name.npos || name.find("halvane") != name.npos)
            named.insert(entry.path().filename().string());
    }
    return named;
}

// A desktop session of the test's own whose XDG roots all follow HOME, as on
// a desktop with no XDG variables set.
class QivraProPrivateFiles : public ::testing::Test {
protected:
    QivraProPrivateFiles() {
        fs::create_directory(home);
        fs::create_directory(root / "runtime");
        fs::permissions(root / "runtime", fs::perms::owner_all);
    }

    // Starts qivra-pro, waiting until its activity log says it started.
    std::unique_ptr<testing::ChildProcess> start() {
        auto app = std::make_unique<testing::ChildProcess>(
            std::vector<std::string>{testing::inBuildTree(QIVRA_PRO)}, environment);
        const fs::path activity = home / ".local/share/qivra-pro/store/ActivityReport.json";
        EXPECT_TRUE(testing::eventually([&] {
            return platform::readWholeFile(activity).value_or("").find("Started") !=
                   std::string::npos;
        }));
        return app;
    }

    testing::ScopedUmask umask{022};  // the programs inherit it
    testing::TempFolder root;
    testing::GnomeKeyring keyring{root / "keyring"};
    testing::Openbox openbox;
    const fs::path home = root / "home";
    const std::vector<std::string> environment{"HOME=" + home.string(),
                                               "XDG_DATA_HOME=",
                                               "XDG_STATE_HOME=",
                                               "XDG_CONFIG_HOME=",
                                               "XDG_CACHE_HOME=",
                                               "QIVRA_PLATFORM=",
                                               "XDG_RUNTIME_DIR=" + (root / "runtime").string()};
};

TEST_F(QivraProPrivateFiles, AFreshStartUnderTheUsualUmaskLeavesOnlyPrivateFoldersAndFiles) {
    ASSERT_TRUE(openbox.ready());
    {
        const auto started = start();
        testing::ChildProcess& app = *started;
        // The editor: a QML engine and a scene graph, with the caches they keep.
        std::string variables;
        for (const auto& variable : environment)
            variables += "'" + variable + "' ";
        testing::commandOutput("env " + variables + testing::inBuildTree(QIVRA_PRO).string() +
                               " --open-editor");
        ASSERT_TRUE(testing::eventually([] {
            return !testing::commandOutput("xdotool search --name 'Qivra Pro - Editor'").empty();
        })) << "the editor did not open";
        // The server of the agents, with a tool call that reads the policy.
        testing::commandOutput(
            "printf '%s\\n' "
            "'{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{"
            "\"protocolVersion\":\"2024-11-05\",\"capabilities\":{},\"clientInfo\":{\"name\":"
            "\"t\",\"version\":\"1\"}}}' "
            "'{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/call\",\"params\":{\"name\":"
            "\"check_policy\",\"arguments\":{}}}' | env " +
            variables + testing::inBuildTree(QIVRA_PRO_MCP).string() + " >/dev/null 2>&1");
        app.stop();
        EXPECT_TRUE(WIFEXITED(app.status())) << "quit by its own hand";
    }
    EXPECT_TRUE(fs::exists(home / ".config/qivra-pro/settings/QivraPro.conf"));
    EXPECT_TRUE(fs::exists(home / ".local/share/qivra-pro/store/DataStore.json"));
    EXPECT_EQ(openEntries(home), std::vector<std::string>{});
    // One folder per XDG root.
    const std::set<std::string> one{"qivra-pro"};
    for (const char* xdgRoot : {".local/share", ".config", ".local/state"})
        EXPECT_EQ(productEntries(home / xdgRoot), one) << xdgRoot;
    EXPECT_TRUE(std::ranges::includes(one, productEntries(home / ".cache")));
}

// A user of an earlier build starts this one: their files move into the
// product's folders, the emptied folders go, and the earlier product's own
// files stay where its importer reads them.
TEST_F(QivraProPrivateFiles, StartingWithTheFoldersOfEarlierBuildsMovesThemAndLosesNothing) {
    ASSERT_TRUE(openbox.ready());
    const fs::path data = home / ".local/share";
    DataStore store = testing::typingStore(
        {.keycode = testing::keyK, .modifiers = testing::commandOption}, "hi", false);
    store.shortcuts[0].name = "Kept across the move";
    const std::pair<fs::path, std::string> kept[] = {
        {".local/share/Qivra2/DataStore.json", store.encodeDocument()},
        {".local/share/QivraPro/agent-mail/team.jsonl", "{\"from\":\"planner\"}\n"},
        {".local/share/Qivra/ChannelStore.json",
         R"({"configs": [], "webhookPort": 47123, "isGloballyEnabled": false})"},
        {".local/share/Qivra Pro/WhisperModels/ggml-kept.bin", "model bytes"},
        {".local/share/Halvane/Tovira/kept.txt", "the coach's"},
        {".local/state/QivraPro/qivra_debug.log", "an earlier line\n"},
        {".config/QivraPro/QivraPro.conf",
         "[General]\nhasCompletedOnboarding=true\nkeptKey=kept\n"},
    };
    for (const auto& [file, text] : kept) {
        fs::create_directories((home / file).parent_path());
        platform::writeFileAtomically(home / file, text);
    }
    platform::writeFileAtomically(data / "Qivra/Actions.plist", "the earlier product's");

    start()->stop();

    const auto text = [&](const fs::path& file) {
        return platform::readWholeFile(home / file).value_or("missing");
    };
    const DataStore moved =
        DataStore::decodeDocument(text(".local/share/qivra-pro/store/DataStore.json"));
    ASSERT_EQ(moved.shortcuts.size(), 1u);
    EXPECT_EQ(moved.shortcuts[0].name, "Kept across the move");
    EXPECT_EQ(text(".local/share/qivra-pro/mcp/agent-mail/team.jsonl"), "{\"from\":\"planner\"}\n");
    EXPECT_NE(text(".local/share/qivra-pro/channels/ChannelStore.json").find("47123"),
              std::string::npos);
    EXPECT_EQ(text(".local/share/qivra-pro/speech/WhisperModels/ggml-kept.bin"), "model bytes");
    EXPECT_EQ(text(".local/share/qivra-pro/coach/kept.txt"), "the coach's");
    EXPECT_EQ(text(".local/state/qivra-pro/log/qivra_debug.log").rfind("an earlier line\n", 0), 0u);
    EXPECT_NE(text(".config/qivra-pro/settings/QivraPro.conf").find("keptKey=kept"),
              std::string::npos);
    EXPECT_EQ(text(".local/share/Qivra/Actions.plist"), "the earlier product's");
    EXPECT_EQ(productEntries(data), (std::set<std::string>{"Qivra", "qivra-pro"}));
    EXPECT_EQ(productEntries(home / ".config"), std::set<std::string>{"qivra-pro"});
    EXPECT_EQ(productEntries(home / ".local/state"), std::set<std::string>{"qivra-pro"});
}

}  // namespace
}  // namespace qivra
