// qivra-pro on data folders it cannot write: a disk that fills up under it,
// and a store folder made read-only. Each write it cannot make is told, the
// files on disk stay the last good ones, and nothing is lost once the disk
// has room again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <system_error>

#include <X11/keysym.h>
#include "tests/app/EditorDesktop.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;
using testing::commandOption;
using testing::keyK;

std::string causeText(int error) {
    return std::generic_category().message(error);
}

// A small disk holding the product's data, settings and log folders below
// `home`. Where the test may mount, a tmpfs of a few MiB in a mount
// namespace of the test's own, which the programs it starts share: filled
// up, every write that needs a block fails with ENOSPC. Where it may not,
// the program's file-size limit stands in (prlimit, with SIGXFSZ ignored
// so the write fails with EFBIG rather than ending the program).
class SmallDisk {
public:
    SmallDisk(const fs::path& home, const fs::path& disk) : disk_(disk) {
        // Only this thread moves to the new namespace: the programs it starts go with it.
        mounted_ = ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   fs::create_directories(disk) &&
                   ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8m,mode=0700") == 0;
        if (!mounted_) {
            previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // inherited by the programs
            return;
        }
        for (const char* root : {"data", "config", "state"}) {
            const fs::path folder = home / root / "qivra-pro";
            fs::create_directories(disk / root);
            fs::create_directories(folder);
            if (::mount((disk / root).c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0)
                binds_.push_back(folder);
        }
    }
    ~SmallDisk() {
        if (!mounted_) {
            ::signal(SIGXFSZ, previousHandler_);
            return;
        }
        for (const auto& folder : binds_)
            ::umount2(folder.c_str(), MNT_DETACH);
        ::umount2(disk_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ready() const { return !mounted_ || binds_.size() == 3; }

    // No file of `program` can grow from now on.
    ::testing::AssertionResult fill(pid_t program) {
        if (!mounted_) return limit(program, 0);
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return ::testing::AssertionFailure() << "no filler: " << causeText(errno);
        const std::string block(1 << 20, 'x');
        ssize_t written = 0;
        while ((written = ::write(fd, block.data(), block.size())) > 0) {
        }
        const int error = errno;
        ::close(fd);
        if (written == 0 || error != ENOSPC)
            return ::testing::AssertionFailure() << "the filler stopped: " << causeText(error);
        return ::testing::AssertionSuccess();
    }
    // Room again, as when the user deletes what filled the disk.
    ::testing::AssertionResult freeUp(pid_t program) {
        if (!mounted_) return limit(program, RLIM_INFINITY);
        if (::unlink(filler().c_str()) != 0)
            return ::testing::AssertionFailure() << "the filler stays: " << causeText(errno);
        return ::testing::AssertionSuccess();
    }
    // What the system says of a write to the full disk.
    std::string fullText() const { return causeText(mounted_ ? ENOSPC : EFBIG); }

private:
    fs::path filler() const { return disk_ / "filler"; }
    static ::testing::AssertionResult limit(pid_t program, rlim_t bytes) {
        rlimit now{};
        if (::prlimit(program, RLIMIT_FSIZE, nullptr, &now) != 0)
            return ::testing::AssertionFailure() << "prlimit: " << causeText(errno);
        const rlimit next{bytes, now.rlim_max};
        if (::prlimit(program, RLIMIT_FSIZE, &next, nullptr) != 0)
            return ::testing::AssertionFailure() << "prlimit: " << causeText(errno);
        return ::testing::AssertionSuccess();
    }

    const fs::path disk_;
    bool mounted_ = false;
    std::vector<fs::path> binds_;
    sighandler_t previousHandler_ = SIG_DFL;
};

// Each file below `folder` with its bytes.
std::map<fs::path, std::string> filesBelow(const fs::path& folder) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.emplace(fs::relative(entry.path(), folder),
                          platform::readWholeFile(entry.path()).value_or("unreadable"));
    return files;
}

class QivraProFullDiskTest : public testing::EditorDesktopFixture {
protected:
    pid_t pid() const { return app->process().pid(); }
    // Waits for the alert titled `title`, which says each of `says`, and
    // answers it as a person does: brought to the front, Return presses its
    // OK. An alert shown after it is in front of it and answered first.
    void answerAlert(const std::string& title, const std::vector<std::string>& says) {
        ASSERT_TRUE(
            testing::eventually([&] { return !testing::visibleWindowNamed(title).empty(); }, 60))
            << "no alert \"" << title << "\"; " << testing::commandOutput("wmctrl -l");
        for (const auto& text : says)
            EXPECT_TRUE(testing::eventually([&] {
                return !screenReader.elementsHolding(pid(), text).empty();
            })) << "\""
                << title << "\" does not say \"" << text << "\"";
        ASSERT_TRUE(testing::eventually(
            [&] {
                const std::string window = testing::visibleWindowNamed(title);
                if (window.empty()) return true;
                testing::commandOutput("xdotool windowactivate " + window + " 2>&1");
                if (alertTitles.contains(frontTitle())) user.chord({XK_Return});
                return false;
            },
            60))
            << "\"" << title << "\" stays; in front: " << frontTitle();
    }
    static std::string frontTitle() {
        std::string title = testing::commandOutput("xdotool getactivewindow getwindowname 2>&1");
        return title.substr(0, title.find('\n'));
    }
    // The alerts of a write that failed.
    const std::set<std::string> alertTitles{"Qivra Pro Cannot Save Its Data",
                                            "Could Not Save Shortcuts", "Could Not Save Settings",
                                            "Could Not Save the Activity Log"};
    // qivra-pro quits as it is asked to, by its own hand.
    void quit() {
        app->process().stop();
        EXPECT_TRUE(WIFEXITED(app->process().status()) && WEXITSTATUS(app->process().status()) == 0)
            << "status " << app->process().status();
    }
    fs::path storeFile() const {
        return testing::QivraPro::dataFolder(home.path()) / "DataStore.json";
    }
    fs::path activityFile() const {
        return testing::QivraPro::dataFolder(home.path()) / "ActivityReport.json";
    }
    fs::path settingsFile() const { return testing::QivraPro::settingsFile(home.path()); }
    static std::string read(const fs::path& file) {
        return platform::readWholeFile(file).value_or("missing");
    }
};

// A user names a new shortcut, runs one and picks a Preferences pane while
// the disk is full: each says it could not be saved and why, and the files
// keep their last good bytes. Once the disk has room, the next run writes
// the log with the entries it could not write, and quitting writes the new
// shortcut and the setting.
TEST_F(QivraProFullDiskTest, EveryWriteToAFullDiskIsToldAndTheNextSaveWritesEverything) {
    ASSERT_TRUE(bus.ready());
    SmallDisk disk(home.path(), home / "disk");
    ASSERT_TRUE(disk.ready());
    startWith(testing::typingStore({.keycode = keyK, .modifiers = commandOption}, "Hi", false));
    ASSERT_TRUE(testing::eventually(
        [&] { return screenReader.centreOf(pid(), "Greeting", std::nullopt).has_value(); }, 20));
    ASSERT_TRUE(disk.fill(pid()));
    const std::string store = read(storeFile()), settings = read(settingsFile());

    click("New Shortcut");
    ASSERT_TRUE(focused("Shortcut Name", ATSPI_ROLE_TEXT));
    user.type("Kept");
    answerAlert("Could Not Save Shortcuts", {storeFile().string(), disk.fullText()});

    // A run's entry is written in place, into the room the log's last block
    // has left: runs go on until one needs a block the disk does not have.
    const std::string logAlert = "Could Not Save the Activity Log";
    std::string activity, typed;
    int runs = 0;
    focusField();
    while (runs < 64 && testing::visibleWindowNamed(logAlert).empty()) {
        activity = read(activityFile());
        user.chord({XK_Control_L, XK_Alt_L, XK_k});
        typed += "Hi";
        ++runs;
        ASSERT_EQ(desktop.textOnce(typed), typed);
        ASSERT_TRUE(testing::eventually([&] {
            return read(activityFile()) != activity ||
                   !testing::visibleWindowNamed(logAlert).empty();
        })) << "run "
            << runs << " neither written nor told";
    }
    answerAlert(logAlert, {activityFile().string(), disk.fullText()});

    ASSERT_TRUE(testing::activateWindow("--name '^Qivra Pro - Editor$'"));
    user.chord({XK_Control_L, XK_comma});
    click("Commands", ATSPI_ROLE_PAGE_TAB);
    answerAlert("Could Not Save Settings", {settingsFile().string(), disk.fullText()});
    EXPECT_EQ(read(storeFile()), store);
    EXPECT_EQ(read(activityFile()), activity) << "the log as before the run it could not write";
    EXPECT_EQ(read(settingsFile()), settings);

    ASSERT_TRUE(disk.freeUp(pid()));
    focusField();
    user.chord({XK_Control_L, XK_Alt_L, XK_k});
    typed += "Hi";
    EXPECT_EQ(desktop.textOnce(typed), typed);
    EXPECT_TRUE(testing::eventually([&] {
        return app->timesLogged("Triggered", "Greeting") == runs + 1;
    })) << app->activityLog();
    quit();
    std::vector<std::string> names;
    for (const auto& shortcut : stored().shortcuts)
        names.push_back(shortcut.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Greeting", "Kept"})) << read(storeFile());
    EXPECT_NE(read(settingsFile()).find("qvSelectedPreferencesTab=1"), std::string::npos)
        << read(settingsFile());
}

// The store folder is read-only for the program: it says so as it starts,
// names the folder and the cause, still reads the shortcuts, changes nothing
// there and quits cleanly.
TEST_F(QivraProFullDiskTest, AReadOnlyStoreFolderIsToldAtStartAndLeftAsItWas) {
    ASSERT_TRUE(bus.ready());
    const fs::path folder = testing::QivraPro::dataFolder(home.path());
    fs::create_directories(folder);
    platform::writeFileAtomically(
        storeFile(),
        Json(testing::typingStore({.keycode = keyK, .modifiers = commandOption}, "Hi", false))
            .dump(2));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const auto before = filesBelow(folder);
    // Root writes anywhere: the program runs without the capabilities that
    // let it, as a user's program does.
    std::string program = testing::inBuildTree(QIVRA_PRO);
    std::vector<std::string> arguments;
    if (::geteuid() == 0) {
        program = "setpriv";
        arguments = {"--inh-caps=-all", "--bounding-set=-dac_override,-dac_read_search,-fowner",
                     "--", testing::inBuildTree(QIVRA_PRO)};
    }
    app = std::make_unique<testing::QivraPro>(
        program, home.path(),
        std::vector<std::string>{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"},
        fs::path(), arguments);

    answerAlert("Qivra Pro Cannot Save Its Data",
                {"Nothing can be written in " + folder.string() + ": " + causeText(EACCES)});
    const std::string listed = testing::commandOutput(
        "env XDG_DATA_HOME='" + (home / "data").string() + "' XDG_CONFIG_HOME='" +
        (home / "config").string() + "' XDG_STATE_HOME='" + (home / "state").string() +
        "' XDG_RUNTIME_DIR='" + (home / "runtime").string() +
        "' QIVRA_PLATFORM= " + testing::inBuildTree(QIVRA_PRO).string() + " --list-shortcuts");
    EXPECT_NE(listed.find("Greeting"), std::string::npos) << listed;
    EXPECT_TRUE(app->process().running()) << "no crash";
    quit();
    EXPECT_EQ(filesBelow(folder), before);
}

}  // namespace
}  // namespace qivra
