#include <gtest/gtest.h>

#include "models/json/Fields.h"
#include "models/skills/Skill.h"
#include "platform/files/AtomicFile.h"
#include "platform/paths/AppPaths.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AccessibleUser.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

// A package a user was sent: one shortcut whose command runs a shell line.
std::string sharedSkill() {
    Skill skill;
    skill.id = "com.example.cleanup";
    skill.name = "Cleanup Kit";
    skill.description = "Tidies the downloads folder.";
    skill.version = "1.0";
    skill.author = "A Friend";
    Action clean;
    clean.id = 1;
    clean.name = "Remove Old Files";
    clean.pluginClass = "CommandShortcut";
    skill.actions = {clean};
    Shortcut shortcut;
    shortcut.id = 1;
    shortcut.name = "Clean Downloads";
    shortcut.actions = {{1, true, std::nullopt, std::nullopt}};
    skill.shortcuts = {shortcut};
    return coding::encode(skill).dump(2);
}

// The user opens the Skills area, chooses a package in the real file
// dialog, sees its shell command named, installs it and uninstalls it
// again: every control is found by its accessible name and used with XTEST
// clicks and keys only.
TEST(QivraProSkillsTest, AUserInstallsASkillFileAfterItsPreviewAndUninstallsIt) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    const fs::path folder = home.path() / "received";
    fs::create_directories(folder);
    platform::writeFileAtomically(folder / "cleanup.qvskill", sharedSkill());
    const fs::path installed =
        home.path() / "data" / "qivra-pro" / "skills" / "com.example.cleanup";

    const auto app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO), DataStore{}, "qvOpenEditorAtLaunch=true\n",
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    const pid_t pid = app->process().pid();
    testing::AccessibleUser user;
    const auto shows = [&](const std::string& name) {
        return testing::eventually(
            [&] { return user.screenReader.centreOf(pid, name, std::nullopt).has_value(); });
    };
    const auto stored = [&] {
        return DataStore::decodeDocument(
            platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) / "DataStore.json")
                .value_or("{}"));
    };
    ASSERT_TRUE(testing::eventually([&] { return user.screenReader.firstWindowActive(pid); }))
        << "the editor window is active";

    ASSERT_TRUE(user.click(pid, "Skills"));
    ASSERT_TRUE(shows("No Skills Installed"));
    // The page scrolls: the wheel over it brings a button between the
    // toolbar and the window's bottom edge (the window is 700 high).
    const auto toolbar = user.screenReader.settledCentreOf(pid, "Save & Activate", std::nullopt);
    const auto page = user.screenReader.settledCentreOf(pid, "Skills Hub", std::nullopt);
    ASSERT_TRUE(toolbar && page);
    const auto scrollTo = [&](const std::string& name) {
        return testing::eventually([&] {
            const auto button = user.screenReader.centreOf(pid, name);
            if (!button) return false;
            if (button->y > toolbar->y + 540)
                user.keys.click(page->x, page->y, 5);
            else if (button->y < toolbar->y + 40)
                user.keys.click(page->x, page->y, 4);
            else
                return true;
            return false;
        });
    };
    ASSERT_TRUE(scrollTo("Import .qvskill File…")) << "the import button scrolled into view";
    ASSERT_TRUE(user.click(pid, "Import .qvskill File…", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(user.chooseFile(pid, "Choose a Skill Package", folder / "cleanup.qvskill"));

    // The preview names the shell command; nothing is stored yet.
    ASSERT_TRUE(shows("Install Skill"));
    ASSERT_TRUE(shows("Remove Old Files, CommandShortcut"));
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_TRUE(stored().shortcuts.empty());
    ASSERT_TRUE(user.click(pid, "Install", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(shows("Installed \"Cleanup Kit\" with 1 shortcut."));
    ASSERT_TRUE(testing::eventually([&] { return stored().shortcuts.size() == 1; }));
    EXPECT_EQ(stored().shortcuts[0].name, "Clean Downloads");
    EXPECT_TRUE(fs::exists(installed / "skill.json"));
    EXPECT_TRUE(fs::exists(installed / "mapping.json"));
    ASSERT_TRUE(user.click(pid, "OK", ATSPI_ROLE_PUSH_BUTTON));

    ASSERT_TRUE(scrollTo("Uninstall Cleanup Kit"));
    ASSERT_TRUE(user.click(pid, "Uninstall Cleanup Kit", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(testing::eventually([&] { return stored().shortcuts.empty(); }));
    EXPECT_TRUE(stored().actions.empty());
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_TRUE(shows("No Skills Installed"));
}

// With no registry configured and no network, the Skills Hub installs the
// catalogue's packages installed with the program: the preview first, then
// the skill with its shortcuts switched off.
TEST(QivraProSkillsTest, TheSkillsHubInstallsFromTheInstalledCatalogueWithItsShortcutsOff) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    const auto app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO), DataStore{}, "qvOpenEditorAtLaunch=true\n",
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1", "QIVRA_SKILL_REGISTRY="});
    const pid_t pid = app->process().pid();
    testing::AccessibleUser user;
    const auto shows = [&](const std::string& name) {
        return testing::eventually(
            [&] { return user.screenReader.centreOf(pid, name, std::nullopt).has_value(); });
    };
    const auto stored = [&] {
        return DataStore::decodeDocument(
            platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) / "DataStore.json")
                .value_or("{}"));
    };
    ASSERT_TRUE(testing::eventually([&] { return user.screenReader.firstWindowActive(pid); }))
        << "the editor window is active";
    ASSERT_TRUE(user.click(pid, "Skills"));
    const auto toolbar = user.screenReader.settledCentreOf(pid, "Save & Activate", std::nullopt);
    const auto page = user.screenReader.settledCentreOf(pid, "Skills Hub", std::nullopt);
    ASSERT_TRUE(toolbar && page);
    ASSERT_TRUE(testing::eventually([&] {
        const auto button = user.screenReader.centreOf(pid, "Install Date Stamps");
        if (!button) return false;
        if (button->y <= toolbar->y + 540) return true;
        user.keys.click(page->x, page->y, 5);
        return false;
    })) << "the catalogue's entry scrolled into view";
    ASSERT_TRUE(user.click(pid, "Install Date Stamps", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(shows("Install Skill")) << "the preview, read from the installed package";
    EXPECT_EQ(testing::commandOutput("import -window root '" +
                                     testing::inBuildTree(QIVRA_TEST_OUTPUT).string() +
                                     "/skills-hub-install.png' 2>&1 && echo saved"),
              "saved\n");
    ASSERT_TRUE(user.click(pid, "Install", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(testing::eventually([&] { return !stored().shortcuts.empty(); }));
    for (const auto& shortcut : stored().shortcuts)
        EXPECT_FALSE(shortcut.isActive) << shortcut.name;
    EXPECT_TRUE(fs::exists(platform::AppPaths::rootedAt(home.path()).skillsFolder() /
                           "com.halvane.skills.date-stamps" / "skill.json"));
    EXPECT_TRUE(shows("Uninstall Date Stamps"));
}

}  // namespace
}  // namespace qivra
