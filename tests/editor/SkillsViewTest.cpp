#include <gtest/gtest.h>

#include "engine/sharing/SkillManager.h"
#include "models/json/Fields.h"
#include "platform/files/AtomicFile.h"
#include "platform/hash/Sha256.h"
#include "platform/net/CurlHttpClient.h"
#include "tests/editor/OpenEditorWindow.h"
#include "tests/support/LoopbackHttpsServer.h"
#include "tests/support/TestTree.h"

namespace qivra::editor {
namespace {

namespace fs = std::filesystem;
Action skillCommand(std::uint32_t id, std::string name, std::string pluginClass = "TypeText") {
    Action action;
    action.id = id;
    action.name = std::move(name);
    action.pluginClass = std::move(pluginClass);
    return action;
}

// A shortcut running `commandID` (0: none), started by `launcherID` (0: none).
Shortcut skillShortcut(std::uint32_t id, std::string name, std::uint32_t commandID = 0,
                       std::uint32_t launcherID = 0) {
    Shortcut out;
    out.id = id;
    out.name = std::move(name);
    if (commandID != 0) out.actions.push_back({commandID, true, std::nullopt, std::nullopt});
    if (launcherID != 0) out.launchers.push_back({launcherID, true});
    return out;
}

// A package with one shell command "Clean" started by a hotkey.
std::string cleanupPackage() {
    Skill skill;
    skill.id = "com.example.cleanup";
    skill.name = "Cleanup Kit";
    skill.description = "Tidies the downloads folder.";
    skill.version = "1.0";
    skill.author = "Tester";
    skill.actions = {skillCommand(1, "Clean", "CommandShortcut")};
    HotkeyTrigger hotkey;
    hotkey.keycode = 12;
    skill.launchers = {{1, hotkey, std::nullopt}};
    skill.shortcuts = {skillShortcut(1, "Clean up", 1, 1)};
    return coding::encode(skill).dump(2);
}

// The editor window with its Skills area over a skill manager whose
// catalogue is the built-in one served by a loopback HTTPS server, plus
// three entries that cannot be installed: one the server does not have,
// one whose pinned digest is not its bytes', and one with a plain http
// address.
class SkillsViewTest : public testing::OpenEditorWindowFixture {
protected:
    SkillsViewTest() {
        server.routes().set_mount_point("/skills",
                                        testing::inSourceTree(QIVRA_SKILL_CATALOGUE).string());
        server.routes().Get("/tampered", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(cleanupPackage(), "application/octet-stream");
        });
        skills.emplace(SkillsServices{manager, loop});
    }
    ~SkillsViewTest() override {
        host.reset();
        view.reset();
    }

    static std::vector<SkillCatalogueEntry> catalogueServedFrom(const std::string& base) {
        auto entries = SkillCatalogue::builtIn(base).entries();
        const auto stranger = [&](const char* id, std::string url, std::string digest) {
            SkillManifest manifest;
            manifest.id = id;
            manifest.name = id;
            manifest.version = "1.0";
            manifest.downloadURL = std::move(url);
            entries.push_back({manifest, std::move(digest)});
        };
        stranger("missing", base + "/skills/missing/1.0.qvskill", platform::sha256Hex(""));
        stranger("tampered", base + "/tampered", platform::sha256Hex("other bytes"));
        stranger("plain", "http://127.0.0.1:9/plain.qvskill", platform::sha256Hex(""));
        return entries;
    }

    SkillsViewModel& area(const DataStore& store = {}) {
        open(store);
        return *view->skills();
    }
    // The shown alert's title and message; answers it.
    std::pair<std::string, std::string> takeAlert() {
        auto& alerts = *view->alerts();
        if (!alerts.visible()) return {};
        std::pair<std::string, std::string> shown{alerts.title().toStdString(),
                                                  alerts.message().toStdString()};
        alerts.answer(0);
        return shown;
    }
    QVariantMap catalogueRow(SkillsViewModel& model, const QString& id) {
        for (const auto& row : model.catalogue())
            if (row.toMap()["id"] == id) return row.toMap();
        return {};
    }
    fs::path skillsFolder() const { return root / "Skills"; }
    bool skillsFolderEmpty() const {
        return !fs::exists(skillsFolder()) || fs::is_empty(skillsFolder());
    }

    testing::TempFolder certificates;
    testing::LoopbackHttpsServer server{certificates.path()};
    platform::CurlHttpClient curl{server.certificate()};
    const SkillManager manager{
        {root / "Skills", loop, curl, SkillCatalogue(catalogueServedFrom(server.base()))}};
};

TEST_F(SkillsViewTest, CountsDownloadsFilterAndExportedIdentifiers) {
    for (const auto& [count, text] : std::vector<std::pair<std::size_t, const char*>>{
             {0, "0 skills"}, {1, "1 skill"}, {2, "2 skills"}})
        EXPECT_EQ(SkillsViewModel::skillCountText(count), text);
    for (const auto& [downloads, text] : std::vector<std::pair<std::int64_t, const char*>>{
             {999, "999"}, {1000, "1.0k"}, {1500, "1.5k"}, {12345, "12.3k"}})
        EXPECT_EQ(SkillsViewModel::downloadCountText(downloads), text);

    SkillManifest tagged;
    tagged.name = "Helpers";
    tagged.tags = {"tools", "ai"};
    SkillManifest named;
    named.name = "Aide Memoire";
    SkillManifest plain;
    plain.name = "Tools";
    plain.description = "no_space_here";
    struct Case {
        const char* query;
        bool tagged, named, plain;
    };
    for (const auto& c : std::vector<Case>{{"", true, true, true},
                                           {"AI", true, true, false},
                                           {" ", false, true, false},
                                           {"TOOLS", true, false, true},
                                           {"_space", false, false, true}}) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(SkillsViewModel::filterKeeps(tagged, c.query), c.tagged);
        EXPECT_EQ(SkillsViewModel::filterKeeps(named, c.query), c.named);
        EXPECT_EQ(SkillsViewModel::filterKeeps(plain, c.query), c.plain);
    }

    for (const auto& [name, id] : std::vector<std::pair<QString, std::string>>{
             {"My Skill", "com.user.my-skill"},
             {" a  b ", "com.user.-a--b-"},
             {"   ", "com.user.---"},
             {QString::fromUtf8("Café/Tools"), "com.user.caf\xc3\xa9/tools"}})
        EXPECT_EQ(SkillsViewModel::exportedSkillID(name), id);
}

TEST_F(SkillsViewTest, TheCatalogueIsListedOnTheNextTurnAndFiltered) {
    auto& model = area();
    model.refresh();
    EXPECT_TRUE(model.loadingCatalogue());
    EXPECT_TRUE(model.catalogueEmpty());
    EXPECT_EQ(model.installedCountText(), "0 skills");
    loop.runUntilIdle();
    EXPECT_FALSE(model.loadingCatalogue());
    ASSERT_EQ(model.catalogue().size(), 8);
    const QVariantMap first = model.catalogue()[0].toMap();
    EXPECT_EQ(first["name"], "Date Stamps");
    EXPECT_EQ(first["downloads"], "5.2k");
    EXPECT_EQ(first["stars"], "128");
    EXPECT_EQ(first["state"], "install");
    EXPECT_EQ(first["tags"].toStringList(), (QStringList{"date", "time", "typing"}));
    const QVariantMap snippets = model.catalogue()[1].toMap();
    EXPECT_EQ(snippets["tags"].toStringList().size(), 3) << "only the first three tags show";

    model.setSearchText("HEADERS");
    ASSERT_EQ(model.catalogue().size(), 1);
    EXPECT_EQ(model.catalogue()[0].toMap()["name"], "Code Snippets");
    // A refresh keeps the filter and the entries on screen while it runs.
    model.refresh();
    EXPECT_EQ(model.catalogue().size(), 1);
    loop.runUntilIdle();
    EXPECT_EQ(model.searchText(), "HEADERS");
}

TEST_F(SkillsViewTest, AFileIsPreviewedAndStoredOnlyOnInstallThenUninstalled) {
    DataStore store;
    store.actions = {skillCommand(1, "mine")};
    store.nextActionID = 2;
    auto& model = area(store);
    const DataStore before = *engine->dataStore;
    const fs::path package = root / "cleanup.qvskill";
    const fs::path notPackage = root / "notes.qvskill";
    platform::writeFileAtomically(package, cleanupPackage());
    platform::writeFileAtomically(notPackage, "{\"name\": \"not a skill\"}");

    // No file chosen: nothing at all.
    model.importFile();
    ASSERT_TRUE(panels.cancel());
    EXPECT_FALSE(model.showInstallPreview());
    EXPECT_FALSE(view->alerts()->visible());
    EXPECT_EQ(panels.requests().back().kind, platform::FilePanelKind::OpenFile);

    // Not a package: the reader's reason, no preview.
    model.importFile();
    ASSERT_TRUE(panels.choose(notPackage));
    const auto [failedTitle, failedText] = takeAlert();
    EXPECT_EQ(failedTitle, "Import Result");
    EXPECT_TRUE(failedText.starts_with("Import failed: ")) << failedText;
    EXPECT_GT(failedText.size(), std::string("Import failed: ").size());
    EXPECT_FALSE(model.showInstallPreview());

    // A package: its preview names the shell command; Cancel stores nothing.
    model.importFile();
    ASSERT_TRUE(panels.choose(package));
    ASSERT_TRUE(model.showInstallPreview());
    const QVariantMap preview = model.installPreview();
    EXPECT_EQ(preview["title"], "Install Skill");
    EXPECT_EQ(preview["confirmText"], "Install");
    EXPECT_EQ(preview["contents"].toString().toStdString(),
              "\u201c"
              "Cleanup Kit\u201d contains 1 shortcut, 1 action, 1 trigger.");
    EXPECT_EQ(preview["note"], "Its shortcuts are added switched off.");
    EXPECT_EQ(preview["offersTurningOn"], true);
    const QVariantList powerful = preview["dangerousActions"].toList();
    ASSERT_EQ(powerful.size(), 1);
    EXPECT_EQ(powerful[0].toMap()["name"], "Clean");
    EXPECT_EQ(powerful[0].toMap()["pluginClass"], "CommandShortcut");
    model.cancelInstall();
    loop.runUntilIdle();
    EXPECT_FALSE(model.showInstallPreview());
    EXPECT_TRUE(skillsFolderEmpty());
    EXPECT_EQ(*engine->dataStore, before);

    // Install: stored switched off, saved, listed, and said.
    model.importFile();
    ASSERT_TRUE(panels.choose(package));
    model.confirmInstall(false);
    loop.runUntilIdle();
    EXPECT_EQ(takeAlert(),
              std::make_pair(std::string("Import Result"),
                             std::string("Installed \"Cleanup Kit\" with 1 shortcut.")));
    EXPECT_TRUE(fs::exists(skillsFolder() / "com.example.cleanup" / "mapping.json"));
    ASSERT_EQ(storedStore().shortcuts.size(), 1u);
    EXPECT_EQ(storedStore().shortcuts[0].name, "Clean up");
    EXPECT_FALSE(storedStore().shortcuts[0].isActive);
    EXPECT_EQ(model.installedCountText(), "1 skill");
    ASSERT_EQ(model.installed().size(), 1);
    EXPECT_EQ(model.installed()[0].toMap()["shortcuts"], "1 shortcut");
    EXPECT_EQ(model.installed()[0].toMap()["version"], "v1.0");

    // Uninstall: store and folder as before; a second time it is not there.
    model.uninstall("com.example.cleanup");
    loop.runUntilIdle();
    EXPECT_FALSE(view->alerts()->visible());
    EXPECT_TRUE(storedStore().shortcuts.empty());
    EXPECT_EQ(storedStore().actions, store.actions);
    EXPECT_FALSE(fs::exists(skillsFolder() / "com.example.cleanup"));
    EXPECT_EQ(model.installedCountText(), "0 skills");
    model.uninstall("com.example.cleanup");
    EXPECT_EQ(takeAlert(),
              std::make_pair(std::string("Install Error"),
                             std::string("Skill 'com.example.cleanup' is not installed.")));
}

TEST_F(SkillsViewTest, AnInstallWhoseSaveFailsIsToldOnceNotSaidDoneAndSavedWhenWritesWork) {
    auto& model = area(DataStore{});
    int told = 0;
    engine->onPersistFailure = [&](const std::exception&) { ++told; };
    const fs::path package = root / "cleanup.qvskill";
    platform::writeFileAtomically(package, cleanupPackage());
    // A folder where the data file belongs: every save fails alike.
    const auto file = root / "data" / "qivra-pro" / "store" / "DataStore.json";
    const auto block = [&] {
        fs::remove(file);
        fs::create_directories(file / "blocker");
    };
    const auto retryWhenWritable = [&] {
        fs::remove_all(file);
        loop.advanceBy(platform::seconds(QVEngine::saveRetryDelaySeconds));
    };

    block();
    model.importFile();
    ASSERT_TRUE(panels.choose(package));
    model.confirmInstall(false);
    loop.runUntilIdle();
    EXPECT_EQ(takeAlert(), (std::pair<std::string, std::string>{}))
        << "\"Installed\" is said only once the file holds it";
    EXPECT_EQ(told, 1);
    retryWhenWritable();
    ASSERT_TRUE(fs::is_regular_file(file));
    ASSERT_EQ(storedStore().shortcuts.size(), 1u);

    block();
    model.uninstall("com.example.cleanup");
    loop.runUntilIdle();
    EXPECT_EQ(told, 2) << "a failure after a save that worked is told again";
    retryWhenWritable();
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(storedStore().shortcuts.empty());
    EXPECT_EQ(told, 2);
}

TEST_F(SkillsViewTest, ACataloguePackageDownloadsIntoAPreviewAndInstallsSwitchedOff) {
    auto& model = area();
    model.refresh();
    loop.runUntilIdle();
    const QString id = "com.halvane.skills.date-stamps";
    model.installFromCatalogue(id);
    EXPECT_EQ(catalogueRow(model, id)["state"], "installing");
    ASSERT_TRUE(loop.runUntil([&] { return model.showInstallPreview(); }, platform::seconds(30)));
    EXPECT_EQ(catalogueRow(model, id)["state"], "install");
    EXPECT_EQ(model.installPreview()["note"], "Its shortcuts are added switched off.");
    EXPECT_EQ(model.installPreview()["offersTurningOn"], false);
    EXPECT_EQ(model.installPreview()["title"], "Install Skill");
    EXPECT_TRUE(skillsFolderEmpty()) << "nothing is stored before Install";
    EXPECT_TRUE(engine->dataStore->shortcuts.empty());

    model.confirmInstall(true);  // a download's stay off all the same
    loop.runUntilIdle();
    EXPECT_FALSE(view->alerts()->visible());
    EXPECT_EQ(catalogueRow(model, id)["state"], "installed");
    const DataStore stored = storedStore();
    ASSERT_FALSE(stored.shortcuts.empty());
    for (const auto& shortcut : stored.shortcuts)
        EXPECT_FALSE(shortcut.isActive) << shortcut.name;
    EXPECT_TRUE(fs::exists(skillsFolder() / id.toStdString() / "skill.json"));
}

TEST_F(SkillsViewTest, FailedDownloadsSayWhichAddressAndChangeNothing) {
    auto& model = area();
    model.refresh();
    loop.runUntilIdle();
    // A package that came but is not the pinned one is refused with that reason.
    const std::map<std::string, std::string> refused{
        {"tampered",
         " was refused: its SHA-256 digest is not the one this copy of Qivra Pro "
         "expects for tampered 1.0."}};
    for (const char* id : {"missing", "tampered", "plain"}) {
        SCOPED_TRACE(id);
        const QVariantMap row = catalogueRow(model, id);
        ASSERT_FALSE(row.isEmpty());
        model.installFromCatalogue(id);
        ASSERT_TRUE(
            loop.runUntil([&] { return view->alerts()->visible(); }, platform::seconds(30)));
        std::string address;
        for (const auto& entry : manager.fetchRegistrySkills())
            if (entry.id == id) address = entry.downloadURL;
        EXPECT_EQ(takeAlert(),
                  std::make_pair(std::string("Install Error"),
                                 refused.contains(id)
                                     ? "The package from " + address + refused.at(id)
                                     : "Failed to download skill from " + address + "."));
        EXPECT_FALSE(model.showInstallPreview());
        EXPECT_EQ(catalogueRow(model, id)["state"], "install");
    }
    EXPECT_TRUE(skillsFolderEmpty());
    EXPECT_TRUE(engine->dataStore->shortcuts.empty());
}

class SkillExportTest : public SkillsViewTest {
protected:
    SkillsViewModel& withTwoShortcuts() {
        DataStore store;
        store.actions = {skillCommand(1, "Type")};
        store.shortcuts = {skillShortcut(1, "First", 1), skillShortcut(2, "Second")};
        store.nextActionID = 2;
        store.nextShortcutID = 3;
        auto& model = area(store);
        model.openExportSheet();
        model.setExportName("My Skill");
        model.setExportDescription("Two steps");
        model.setExportAuthor("Me");
        model.setExportVersion("2.0");
        model.setExportCategory(6);  // ai
        model.setShortcutSelected(1, true);
        return model;
    }
    static void expectCleared(const SkillsViewModel& model) {
        EXPECT_FALSE(model.showExportSheet());
        EXPECT_EQ(model.exportName(), "");
        EXPECT_EQ(model.exportDescription(), "");
        EXPECT_EQ(model.exportAuthor(), "");
        EXPECT_EQ(model.exportVersion(), "2.0");
        EXPECT_EQ(model.exportCategory(), 6);
        EXPECT_FALSE(model.exportShortcuts()[0].toMap()["selected"].toBool());
    }
};

TEST_F(SkillExportTest, ExportWritesThePackageWhereChosenAndClearsTheSheet) {
    auto& model = withTwoShortcuts();
    EXPECT_EQ(model.categories()[6].toMap()["label"], "Ai");
    ASSERT_TRUE(model.canExport());
    model.exportSkill();
    ASSERT_EQ(panels.openPanels(), 1u);
    EXPECT_EQ(panels.requests().back().kind, platform::FilePanelKind::SaveFile);
    EXPECT_EQ(panels.requests().back().suggestedName, "My Skill.qvskill");
    const fs::path target = root / "My Skill.qvskill";
    ASSERT_TRUE(panels.choose(target));
    EXPECT_FALSE(view->alerts()->visible());
    const Skill written = SkillManager::readPackage(platform::readWholeFile(target).value_or(""));
    EXPECT_EQ(written.id, "com.user.my-skill");
    EXPECT_EQ(written.name, "My Skill");
    EXPECT_EQ(written.version, "2.0");
    EXPECT_EQ(written.category, SkillCategory::ai);
    ASSERT_EQ(written.shortcuts.size(), 1u);
    EXPECT_EQ(written.shortcuts[0].name, "First");
    EXPECT_EQ(written.actions.size(), 1u);
    expectCleared(model);
}

TEST_F(SkillExportTest, ACancelledPanelClosesAndClearsTheSheetWritingNothing) {
    auto& model = withTwoShortcuts();
    // Cancel on the sheet itself keeps everything for the next opening.
    model.closeExportSheet();
    model.openExportSheet();
    EXPECT_EQ(model.exportName(), "My Skill");
    EXPECT_TRUE(model.exportShortcuts()[0].toMap()["selected"].toBool());

    model.exportSkill();
    ASSERT_TRUE(panels.cancel());
    EXPECT_FALSE(view->alerts()->visible());
    expectCleared(model);
    EXPECT_FALSE(model.canExport());
    EXPECT_FALSE(fs::exists(root / "My Skill.qvskill"));
}

TEST_F(SkillExportTest, RefusedExportsSayWhyAndKeepTheSheet) {
    auto& model = withTwoShortcuts();
    const auto refusedWith = [&](const QString& name, const fs::path& target) {
        model.setExportName(name);
        const auto panelsBefore = panels.requests().size();
        model.exportSkill();
        if (!target.empty() && panels.requests().size() > panelsBefore) {
            EXPECT_TRUE(panels.choose(target));
        }
        const auto [title, text] = takeAlert();
        EXPECT_EQ(title, "Install Error");
        EXPECT_TRUE(model.showExportSheet());
        EXPECT_EQ(model.exportName(), name);
        EXPECT_EQ(model.exportAuthor(), "Me");
        EXPECT_TRUE(model.exportShortcuts()[0].toMap()["selected"].toBool());
        EXPECT_EQ(panels.openPanels(), 0u);
        return text;
    };
    EXPECT_EQ(refusedWith(QString::fromUtf8("Café/Tools"), {}),
              "Export failed: The skill id \u201ccom.user.caf\xc3\xa9/tools\u201d may hold only "
              "letters a\u2013z, digits, \u201c.\u201d, \u201c_\u201d and \u201c-\u201d.");
    const QString longName(200, QChar('x'));
    EXPECT_EQ(refusedWith(longName, {}), "Export failed: The skill id \u201ccom.user." +
                                             longName.toStdString() +
                                             "\u201d is longer than 200 characters.");
    const std::string unwritable = refusedWith("My Skill", root / "no-such-folder" / "a.qvskill");
    EXPECT_TRUE(unwritable.starts_with("Export failed: ")) << unwritable;
    EXPECT_NE(unwritable.find("no-such-folder"), std::string::npos) << unwritable;

    // Without a name or without a shortcut there is nothing to export.
    model.setExportName("");
    EXPECT_FALSE(model.canExport());
    model.setExportName("   ");
    EXPECT_TRUE(model.canExport());
    model.setShortcutSelected(1, false);
    EXPECT_FALSE(model.canExport());
    model.exportSkill();
    EXPECT_EQ(panels.openPanels(), 0u);
}

}  // namespace
}  // namespace qivra::editor

namespace qivra::editor {
namespace {

// The area in the window at 1100×700, its buttons pressed as a person
// would, with a picture of each state for a person to look at.
TEST_F(SkillsViewTest, TheAreaShowsEachStateAndItsSheets) {
    DataStore store;
    store.shortcuts = {skillShortcut(1, "Open Mail"), skillShortcut(2, "Type Signature")};
    store.nextShortcutID = 3;
    auto& window = openWindow(store);
    const fs::path package = root / "cleanup.qvskill";
    platform::writeFileAtomically(package, cleanupPackage());
    const auto shown = [&](const char* name) {
        auto* found = item(name);
        return found && found->isVisible();
    };
    const auto press = [&](const char* name) {
        ASSERT_NE(item(name), nullptr) << name;
        QMetaObject::invokeMethod(item(name), "clicked");
    };
    auto& model = *host->viewModel();
    model.selectSidebarKey("skills");
    loop.runUntilIdle();
    // Qt's loop only: the view comes and asks for the catalogue, which waits
    // for the next main-queue turn.
    testing::QmlWindows::settle();
    ASSERT_TRUE(shown("skillsArea")) << qml.warnings().join("\n").toStdString();
    EXPECT_TRUE(shown("noSkillsInstalled"));
    EXPECT_TRUE(shown("catalogueLoading"));
    EXPECT_FALSE(shown("noRegistrySkills"));
    EXPECT_EQ(item("installedSkillCount")->property("text").toString(), "0 skills");
    qml.screenshot(window, "skills-empty-loading");

    settle();
    EXPECT_FALSE(shown("catalogueLoading"));
    press("importSkillFile");
    ASSERT_TRUE(panels.choose(package));
    settle();
    ASSERT_TRUE(shown("importPreviewTitle"));
    EXPECT_EQ(item("importPreviewTitle")->property("text").toString(), "Install Skill");
    EXPECT_EQ(item("importPreviewImport")->property("text").toString(), "Install");
    ASSERT_TRUE(shown("importPreviewTurnOn"));
    EXPECT_EQ(item("importPreviewTurnOn")->property("checked"), false);
    qml.screenshot(window, "skills-file-preview");
    QMetaObject::invokeMethod(item("importPreviewTurnOn"), "toggle");
    press("importPreviewImport");
    settle();
    EXPECT_TRUE(engine->dataStore->shortcuts.back().isActive) << "the switch turned it on";
    EXPECT_FALSE(shown("importPreviewTitle"));
    EXPECT_EQ(model.alerts()->message(), "Installed \"Cleanup Kit\" with 1 shortcut.");
    model.alerts()->answer(0);

    // One entry installing (its download waits for the main queue), the
    // others to install.
    model.skills()->installFromCatalogue("com.halvane.skills.date-stamps");
    testing::QmlWindows::settle();
    EXPECT_EQ(item("installedSkillCount")->property("text").toString(), "1 skill");
    qml.screenshot(window, "skills-full");
    ASSERT_TRUE(
        loop.runUntil([&] { return model.skills()->showInstallPreview(); }, platform::seconds(30)));
    testing::QmlWindows::settle();
    EXPECT_TRUE(shown("importPreviewNote"));
    qml.screenshot(window, "skills-catalogue-preview");
    press("importPreviewCancel");
    settle();
    EXPECT_FALSE(model.skills()->showInstallPreview());

    press("createSkillPackage");
    settle();
    ASSERT_TRUE(shown("exportSkillConfirm"));
    EXPECT_FALSE(item("exportSkillConfirm")->isEnabled());
    model.skills()->setExportName("My Skill");
    model.skills()->setShortcutSelected(1, true);
    settle();
    EXPECT_TRUE(item("exportSkillConfirm")->isEnabled());
    qml.screenshot(window, "skills-export-sheet");
    press("exportSkillCancel");
    settle();
    EXPECT_FALSE(shown("exportSkillConfirm"));

    model.skills()->uninstall("com.example.missing");
    settle();
    qml.screenshot(window, "skills-install-error");
    EXPECT_EQ(model.alerts()->title(), "Install Error");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor

namespace qivra::editor {
namespace {

// A build whose catalogue lists nothing.
class EmptyCatalogueTest : public SkillsViewTest {
protected:
    EmptyCatalogueTest() { skills.emplace(SkillsServices{emptyManager, loop}); }

    const SkillManager emptyManager{{root / "Skills", loop, curl, SkillCatalogue({})}};
};

TEST_F(EmptyCatalogueTest, TheHubSaysItHasNothingOnceTheListingEnds) {
    auto& window = openWindow({});
    host->viewModel()->selectSidebarKey("skills");
    // The area comes, then lists the catalogue on the loop's next turn.
    settle();
    settle();
    auto* empty = item("noRegistrySkills");
    ASSERT_NE(empty, nullptr) << qml.warnings().join("\n").toStdString();
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(item("catalogueLoading")->isVisible());
    EXPECT_FALSE(item("skillsFilter")->isVisible()) << "no filter over nothing";
    qml.screenshot(window, "skills-no-registry");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
