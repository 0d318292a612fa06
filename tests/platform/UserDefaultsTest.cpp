#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>

#include "platform/qt/QtUserDefaults.h"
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
