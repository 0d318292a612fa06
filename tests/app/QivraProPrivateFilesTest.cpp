// What the programs leave in a user's home folder is the user's alone, also
// under the usual umask: Qt's own caches of the product and the settings
// file included.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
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

TEST(QivraProPrivateFiles, AFreshStartUnderTheUsualUmaskLeavesOnlyPrivateFoldersAndFiles) {
    testing::ScopedUmask umask(022);  // the programs inherit it
    testing::TempFolder root;
    testing::GnomeKeyring keyring(root / "keyring");
    testing::Openbox openbox;
    ASSERT_TRUE(openbox.ready());
    const fs::path home = root / "home";
    fs::create_directory(home);
    fs::create_directory(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    // Every root follows HOME, as on a desktop with no XDG variables set.
    const std::vector<std::string> environment{"HOME=" + home.string(),
                                               "XDG_DATA_HOME=",
                                               "XDG_STATE_HOME=",
                                               "XDG_CONFIG_HOME=",
                                               "XDG_CACHE_HOME=",
                                               "QIVRA_PLATFORM=",
                                               "XDG_RUNTIME_DIR=" + (root / "runtime").string()};
    {
        testing::ChildProcess app({QIVRA_PRO}, environment);
        const fs::path activity = home / ".local/share/Qivra2/ActivityReport.json";
        ASSERT_TRUE(testing::eventually([&] {
            return platform::readWholeFile(activity).value_or("").find("Started") !=
                   std::string::npos;
        }));
        // The editor: a QML engine and a scene graph, with the caches they keep.
        std::string variables;
        for (const auto& variable : environment)
            variables += "'" + variable + "' ";
        testing::commandOutput("env " + variables + QIVRA_PRO " --open-editor");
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
            variables + QIVRA_PRO_MCP " >/dev/null 2>&1");
        app.stop();
        EXPECT_TRUE(WIFEXITED(app.status())) << "quit by its own hand";
    }
    EXPECT_TRUE(fs::exists(home / ".config/QivraPro/QivraPro.conf"));
    EXPECT_TRUE(fs::exists(home / ".local/share/Qivra2/DataStore.json"));
    EXPECT_EQ(openEntries(home), std::vector<std::string>{});
}

}  // namespace
}  // namespace qivra
