#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/qt/QtUserDefaults.h"
#include "tests/support/ProcessThreads.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

using testing::TempFolder;

TEST(UserDefaultsTest, TypedReadsFollowThePlatformRules) {
    InMemoryUserDefaults defaults;
    EXPECT_FALSE(defaults.boolValue("missing"));
    EXPECT_EQ(defaults.integerValue("missing"), 0);
    EXPECT_EQ(defaults.stringValue("missing"), std::nullopt);

    const struct {
        nlohmann::json stored;
        bool asBool;
        std::int64_t asInteger;
    } cases[] = {
        {true, true, 1},   {0, false, 0},    {2.9, true, 2},   {"YES", true, 0},
        {"42", false, 42}, {"no", false, 0}, {1e300, true, 0}, {nlohmann::json::array(), false, 0},
    };
    for (const auto& c : cases) {
        defaults.setValue("key", c.stored);
        EXPECT_EQ(defaults.boolValue("key"), c.asBool) << c.stored;
        EXPECT_EQ(defaults.integerValue("key"), c.asInteger) << c.stored;
    }
}

TEST(UserDefaultsTest, RegisteredDefaultsAnswerOnlyWhileNothingIsStored) {
    InMemoryUserDefaults defaults;
    defaults.registerDefaults({{"sttProvider", "apple"}, {"qvOpenEditorAtLaunch", false}});
    EXPECT_EQ(defaults.stringValue("sttProvider"), "apple");
    defaults.setValue("sttProvider", "whisper");
    EXPECT_EQ(defaults.stringValue("sttProvider"), "whisper");
    defaults.remove("sttProvider");
    EXPECT_EQ(defaults.stringValue("sttProvider"), "apple");
}

TEST(UserDefaultsTest, ObserversHearEachWrittenKeyUntilRemoved) {
    InMemoryUserDefaults defaults;
    std::vector<std::pair<std::string, std::optional<std::string>>> heard;
    const auto token = defaults.addKeyObserver([&](const std::string& key) {
        // The new value is readable from inside the call.
        heard.emplace_back(key, defaults.stringValue(key));
    });
    defaults.registerDefaults({{"qvSelectedPreferencesTab", "general"}});
    defaults.setValue("qvSelectedPreferencesTab", "menus");
    defaults.remove("qvSelectedPreferencesTab");
    defaults.removeKeyObserver(token);
    defaults.setValue("qvShowGuideSignsInEditor", true);

    const decltype(heard) expected{{"qvSelectedPreferencesTab", "menus"},
                                   {"qvSelectedPreferencesTab", "general"}};
    EXPECT_EQ(heard, expected);
}

TEST(UserDefaultsTest, AnObserverMayRemoveItselfWhileCalled) {
    InMemoryUserDefaults defaults;
    int calls = 0;
    UserDefaults::KeyObserverToken token = 0;
    token = defaults.addKeyObserver([&](const std::string&) {
        ++calls;
        defaults.removeKeyObserver(token);
    });
    defaults.setValue("a", 1);
    defaults.setValue("b", 2);
    EXPECT_EQ(calls, 1);
}

TEST(UserDefaultsTest, QSettingsKeepTypesAcrossARestart) {
    TempFolder folder;
    const auto file = folder / "config" / "QivraPro.conf";
    {
        QtUserDefaults defaults(file);
        defaults.setValue("qvShortcutResultCodes", true);
        defaults.setValue("speechRate", 0.5);
        defaults.setValue("count", 7);
        defaults.setValue("name", "true");
        defaults.setValue("gone", 1);
        defaults.remove("gone");
    }
    QtUserDefaults reopened(file);
    EXPECT_EQ(reopened.value("qvShortcutResultCodes"), nlohmann::json(true));
    EXPECT_EQ(reopened.value("speechRate"), nlohmann::json(0.5));
    EXPECT_EQ(reopened.value("count"), nlohmann::json(7));
    EXPECT_EQ(reopened.value("name"), nlohmann::json("true")) << "text stays text";
    EXPECT_EQ(reopened.value("gone"), std::nullopt);
}

// A settings file that cannot be written is told once, and the changes are
// written with the first write that works.
TEST(UserDefaultsTest, AFailedWriteIsToldOnceAndItsChangesAreWrittenLater) {
    TempFolder folder;
    // A file where the settings folder belongs: every write fails, even for root.
    const auto blocker = folder / "config";
    std::ofstream(blocker) << "in the way";
    const auto file = blocker / "QivraPro.conf";
    std::mutex mutex;
    std::condition_variable told;
    std::vector<std::string> failures;
    const auto waitFor = [&](const std::function<bool()>& done) {
        std::unique_lock lock(mutex);
        return told.wait_for(lock, std::chrono::seconds(20), done);
    };
    {
        QtUserDefaults defaults(file);
        defaults.setWriteFailureObserver([&](const std::string& failure) {
            std::lock_guard lock(mutex);
            failures.push_back(failure);
            told.notify_all();
        });
        defaults.setValue("first", 1);
        ASSERT_TRUE(waitFor([&] { return !failures.empty(); }));
        EXPECT_EQ(failures.front(),
                  "Could not write the settings file " + file.string() + ": Not a directory.");
        defaults.setValue("second", 2);
        EXPECT_EQ(defaults.integerValue("second"), 2) << "the process keeps the change";

        std::filesystem::remove(blocker);
        defaults.setValue("third", 3);
    }  // writes what is pending
    const QtUserDefaults reopened(file);
    EXPECT_EQ(reopened.integerValue("first"), 1);
    EXPECT_EQ(reopened.integerValue("second"), 2);
    EXPECT_EQ(reopened.integerValue("third"), 3);
    std::lock_guard lock(mutex);
    EXPECT_EQ(failures.size(), 1u) << "one cause, told once";
}

// Under the usual umask the settings are still the user's alone: the folder
// 0700, the file 0600, nothing else left beside it.
TEST(UserDefaultsTest, TheSettingsFileIsPrivateWhateverTheUmask) {
    testing::ScopedUmask umask(022);
    TempFolder folder;
    const auto file = folder / "config" / "qivra-pro" / "settings" / "QivraPro.conf";
    {
        QtUserDefaults defaults(file);
        for (int i = 0; i < 100; ++i)
            defaults.setValue("key" + std::to_string(i % 7), i);
    }
    const auto modeOf = [](const std::filesystem::path& path) {
        return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
    };
    using std::filesystem::perms;
    EXPECT_EQ(modeOf(folder / "config"), perms::owner_all);
    EXPECT_EQ(modeOf(file.parent_path()), perms::owner_all);
    EXPECT_EQ(modeOf(file), perms::owner_read | perms::owner_write);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"QivraPro.conf"});
    EXPECT_EQ(QtUserDefaults(file).integerValue("key6"), 97);

    // A file the user gave a mode of their own keeps it.
    std::filesystem::permissions(file, perms::owner_read | perms::owner_write | perms::group_read);
    QtUserDefaults(file).setValue("key0", "changed");
    EXPECT_EQ(modeOf(file), perms::owner_read | perms::owner_write | perms::group_read);
    EXPECT_EQ(QtUserDefaults(file).stringValue("key0"), "changed");
}

// Changes made on several threads at once all reach the file, and each
// thread reads its own change at once, before the file has it.
TEST(UserDefaultsTest, ChangesFromAnyThreadAllReachTheFile) {
    TempFolder folder;
    const auto file = folder / "QivraPro.conf";
    {
        QtUserDefaults defaults(file);
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&defaults, t] {
                for (int i = 0; i < 50; ++i) {
                    const std::string key = "t" + std::to_string(t) + "k" + std::to_string(i);
                    defaults.setValue(key, i);
                    EXPECT_EQ(defaults.integerValue(key), i);
                    if (i % 10 == 9) defaults.remove(key);
                }
            });
    }
    const QtUserDefaults reopened(file);
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 50; ++i) {
            const auto value = reopened.value("t" + std::to_string(t) + "k" + std::to_string(i));
            if (i % 10 == 9)
                EXPECT_EQ(value, std::nullopt);
            else
                EXPECT_EQ(value, nlohmann::json(i));
        }
}

// The writer's thread runs only while changes wait for the file: none before
// the first change or after the file holds it, and a later change starts
// one again.
TEST(UserDefaultsTest, TheWriterThreadRunsOnlyWhileChangesWait) {
    TempFolder folder;
    const auto file = folder / "QivraPro.conf";
    const long idle = testing::processThreadCount();
    QtUserDefaults defaults(file);
    EXPECT_EQ(testing::processThreadCount(), idle) << "no thread before the first change";
    for (const int round : {1, 2}) {
        defaults.setValue("round", round);
        ASSERT_TRUE(testing::threadsComeTo(idle)) << "round " << round;
        EXPECT_EQ(QtUserDefaults(file).integerValue("round"), round)
            << "the file held the change before the writer ended";
    }
}

TEST(UserDefaultsTest, FactoryPicksInMemoryForTheSimulatedPlatform) {
    TempFolder folder;
    const auto paths = AppPaths::rootedAt(folder.path());
    makeUserDefaults(Backend::Simulated, paths)->setValue("a", 1);
    EXPECT_FALSE(std::filesystem::exists(QtUserDefaults::fileIn(paths)));
    makeUserDefaults(Backend::Linux, paths)->setValue("a", 1);
    EXPECT_TRUE(std::filesystem::exists(QtUserDefaults::fileIn(paths)));
}

}  // namespace
}  // namespace qivra::platform
