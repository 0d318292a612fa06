#include "platform/paths/EarlierFolders.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>

#include "platform/files/AtomicFile.h"
#include "platform/log/SystemLog.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const TimePoint now = std::chrono::sys_days{std::chrono::December / 17 / 2026} + 19h;

// Every regular file below `folder` with its text, by path relative to it.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] =
                readWholeFile(entry.path()).value_or("unreadable");
    return files;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    writeFileAtomically(file, text);
}

void bindSocket(const fs::path& file) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    file.native().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

class EarlierFoldersTest : public ::testing::Test {
protected:
    testing::TempFolder root;
    AppPaths paths = AppPaths::rootedAt(root.path());
    SystemLogCapture log;
};

TEST_F(EarlierFoldersTest, AFreshStartMovesNothingAndMakesNothing) {
    moveEarlierFolders(paths, now);
    EXPECT_TRUE(fs::is_empty(root.path()));
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

// Each folder of earlier builds lands in the folder named for what it holds;
// the earlier product's own files stay where its importer reads them.
TEST_F(EarlierFoldersTest, TheFiveEarlierFoldersMoveWithEverythingInThem) {
    const fs::path data = paths.dataHome();
    const std::pair<fs::path, fs::path> moves[] = {
        {data / "Qivra2/DataStore.json", paths.localDataFolder() / "DataStore.json"},
        {data / "Qivra2/ActivityReport.json", paths.localDataFolder() / "ActivityReport.json"},
        {data / "QivraPro/mcp-policy.json", paths.supportFolder() / "mcp-policy.json"},
        {data / "QivraPro/agent-mail/team.jsonl", paths.supportFolder() / "agent-mail/team.jsonl"},
        {data / "Qivra/ChannelStore.json", paths.channelFolder() / "ChannelStore.json"},
        {data / "Qivra Pro/WhisperModels/ggml-tiny.bin",
         paths.speechSupportFolder() / "WhisperModels/ggml-tiny.bin"},
        {data / "Qivra Pro/Skills/com.example.cleanup/skill.json",
         paths.skillsFolder() / "com.example.cleanup/skill.json"},
        {data / "Qivra Pro/CoachManuals/manifest.json",
         paths.coachManualsFolder() / "manifest.json"},
        {data / "Halvane/Tovira/settings.json", paths.coachFolder() / "settings.json"},
        {data / "Halvane/Tovira/qivra-manual-cache.txt",
         paths.coachCacheFolder() / "qivra-manual-cache.txt"},
        {paths.stateHome() / "QivraPro/qivra_debug.log", paths.logFolder() / "qivra_debug.log"},
        {paths.configHome() / "QivraPro/QivraPro.conf", paths.settingsFolder() / "QivraPro.conf"},
    };
    for (const auto& [from, to] : moves)
        write(from, "held by " + from.filename().string());
    write(data / "Qivra/Actions.plist", "the earlier product's");

    moveEarlierFolders(paths, now);

    for (const auto& [from, to] : moves) {
        EXPECT_FALSE(fs::exists(from)) << from;
        EXPECT_EQ(readWholeFile(to), "held by " + from.filename().string()) << to;
    }
    EXPECT_EQ(filesBelow(data / "Qivra"),
              (std::map<std::string, std::string>{{"Actions.plist", "the earlier product's"}}));
    for (const fs::path& earlier :
         {data / "Qivra2", data / "QivraPro", data / "Qivra Pro", data / "Halvane",
          paths.stateHome() / "QivraPro", paths.configHome() / "QivraPro"})
        EXPECT_FALSE(fs::exists(earlier)) << earlier;
    EXPECT_EQ(log.count("Moved the files of an earlier build"), 10u);
    for (const auto& line : log.entries())
        EXPECT_EQ(line.priority, LogPriority::Notice) << line.text;

    // Once: a second start finds nothing to move.
    SystemLogCapture again;
    moveEarlierFolders(paths, now);
    EXPECT_EQ(again.lines(), std::vector<std::string>{});
}

// Where both places hold a file, the newer copy keeps the name and the older
// is kept beside it; an identical copy is the same file.
TEST_F(EarlierFoldersTest, AFileInBothPlacesLosesNothing) {
    struct Case {
        const char* name;
        bool earlierIsNewer;
        const char* earlier;
        const char* current;
    };
    const Case cases[] = {
        {"current is newer", false, "earlier text", "current text"},
        {"earlier is newer", true, "earlier text", "current text"},
        {"same text", false, "same text", "same text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder caseRoot;
        const auto casePaths = AppPaths::rootedAt(caseRoot.path());
        const fs::path earlier = casePaths.dataHome() / "Qivra2/DataStore.json";
        const fs::path current = casePaths.localDataFolder() / "DataStore.json";
        write(earlier, c.earlier);
        write(current, c.current);
        const auto old = fs::file_time_type::clock::now() - 1h;
        fs::last_write_time(c.earlierIsNewer ? current : earlier, old);

        moveEarlierFolders(casePaths, now);

        const auto files = filesBelow(casePaths.localDataFolder());
        const std::string newer = c.earlierIsNewer ? c.earlier : c.current;
        EXPECT_EQ(files.at("DataStore.json"), newer);
        if (std::string(c.earlier) == c.current) {
            EXPECT_EQ(files.size(), 1u);
        } else {
            const std::string older = c.earlierIsNewer ? c.current : c.earlier;
            EXPECT_EQ(files, (std::map<std::string, std::string>{
                                 {"DataStore.json", newer},
                                 {"DataStore.older-20261217T190000Z.json", older}}));
        }
        EXPECT_FALSE(fs::exists(casePaths.dataHome() / "Qivra2"));
    }
}

// A folder that cannot be moved (a file stands where it would go) stays whole
// and is told; the others move, and the next start tries it again.
TEST_F(EarlierFoldersTest, AFolderThatCannotMoveStaysAndIsTold) {
    const fs::path data = paths.dataHome();
    write(data / "QivraPro/mcp-policy.json", "policy");
    write(data / "Qivra2/DataStore.json", "store");
    write(paths.supportFolder(), "in the way");

    moveEarlierFolders(paths, now);

    EXPECT_EQ(readWholeFile(data / "QivraPro/mcp-policy.json"), "policy");
    EXPECT_EQ(readWholeFile(paths.localDataFolder() / "DataStore.json"), "store");
    EXPECT_EQ(log.count("Could not move " + (data / "QivraPro").string()), 1u);
    for (const auto& line : log.entries())
        if (line.text.starts_with("Could not move")) {
            EXPECT_EQ(line.priority, LogPriority::Warning);
        }

    fs::remove(paths.supportFolder());
    moveEarlierFolders(paths, now);
    EXPECT_EQ(readWholeFile(paths.supportFolder() / "mcp-policy.json"), "policy");
    EXPECT_FALSE(fs::exists(data / "QivraPro"));
}

// Sockets and the old instance lock are made anew by the program that runs:
// they are dropped, not carried over beside the live ones.
TEST_F(EarlierFoldersTest, SocketsAndTheOldLockAreNotCarriedOver) {
    const fs::path data = paths.dataHome();
    write(data / "Qivra2/QivraPro.instance.lock", "4711");
    write(paths.instanceLockFile(), "815");
    fs::create_directories(data / "QivraPro");
    bindSocket(data / "QivraPro/mcp-bridge.sock");

    moveEarlierFolders(paths, now);

    EXPECT_EQ(filesBelow(paths.localDataFolder()),
              (std::map<std::string, std::string>{{"QivraPro.instance.lock", "815"}}));
    EXPECT_FALSE(fs::exists(paths.supportFolder() / "mcp-bridge.sock"));
    EXPECT_FALSE(fs::exists(data / "Qivra2"));
    EXPECT_FALSE(fs::exists(data / "QivraPro"));
}

}  // namespace
}  // namespace qivra::platform
