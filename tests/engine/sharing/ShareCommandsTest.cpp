#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/remote/ChannelStoreFile.h"
#include "engine/sharing/ImportExport.h"
#include "engine/sharing/ShareCommands.h"
#include "models/json/Iso8601.h"
#include "platform/ProductVersion.h"
#include "platform/files/InstanceLock.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/engine/sharing/SharingTestSupport.h"
#include "tests/engine/sharing/SkillTestSupport.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;
using namespace qivra::testing;

class ShareCommandsTest : public ::testing::Test {
protected:
    ShareCommandsTest() {
        folder_ = fs::temp_directory_path() / ("qivra-share-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~ShareCommandsTest() override { fs::remove_all(folder_); }

    ShareCommands::Outcome run(std::vector<std::string> words) {
        const ShareCommands commands(
            {clock_, [this](const fs::path& store) { return store == busyStore; },
             [] {
                 return std::map<std::string, std::string>{{"architecture", "test"}};
             },
             file("Skills"), catalogue,
             [](const std::optional<fs::path>&) { return std::make_unique<FailingHttp>(); },
             file("ChannelStore.json"), [this]() -> platform::SecretStore& { return keyring; },
             [this] { return standardInput; }});
        return commands.run(words);
    }
    fs::path file(const std::string& name) const { return folder_ / name; }
    std::string write(const std::string& name, const std::string& text) {
        writeText(file(name), text);
        return file(name).string();
    }

    fs::path busyStore;
    SkillCatalogue catalogue = SkillCatalogue::builtIn("https://registry.test");
    platform::SimulatedSecretStore keyring;
    std::string standardInput;

private:
    FixedClock clock_;
    fs::path folder_;
};

std::string bundleOf(std::vector<Shortcut> shortcuts, std::vector<Action> actions) {
    ExportBundle bundle;
    bundle.shortcuts = std::move(shortcuts);
    bundle.actions = std::move(actions);
    return coding::encode(bundle).dump();
}

TEST_F(ShareCommandsTest, LegacyReadPrintsTheFullSummaryAndSkippedItems) {
    const auto outcome = run({"legacy-read", (fixtureFolder("binary") / "full").string()});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.out.starts_with(
        "3 shortcuts, 5 actions, 1 trigger, 1 context, 1 menu, 1 palette; 5 items skipped\n"));
    EXPECT_NE(outcome.out.find("skipped launcher 'Bad date': Could not parse launcher\n"),
              std::string::npos);
    EXPECT_EQ(run({"legacy-read", file("absent").string()}).status, 1);
}

TEST_F(ShareCommandsTest, ImportWritesOnlyAfterEverythingSucceeded) {
    const std::string good =
        write("good.qvex", bundleOf({shortcut(1, "a", {1}), shortcut(2, "b", {1})},
                                    {command(1, "x"), command(2, "y")}));
    const std::string bad = write("bad.qvex", "{}");
    const std::string store = file("store/DataStore.json").string();

    const auto failed = run({"import", good, bad, "--store", store});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err,
              "The file is not a recognized Qivra export format (neither JSON nor legacy "
              "plist).\n");
    EXPECT_FALSE(fs::exists(store));

    const auto imported = run({"import", good, "--store", store});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "Imported 2 shortcuts, 2 actions\n");
    const std::string written = fileText(store);
    EXPECT_EQ(DataStore::decodeDocument(written).shortcuts.size(), 2u);

    // A store the running application owns is never written.
    busyStore = store;
    const auto refused = run({"import", good, "--store", store});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Qivra Pro is running: quit it first, or use Import in the editor.\n");
    EXPECT_EQ(fileText(store), written);

    // An unreadable store is reported, never replaced.
    busyStore.clear();
    const std::string broken = write("broken.json", "{\"actions\": [");
    EXPECT_EQ(run({"import", good, "--store", broken}).status, 1);
    EXPECT_EQ(fileText(broken), "{\"actions\": [");
}

TEST_F(ShareCommandsTest, ExportPreviewInstallAndReport) {
    DataStore data;
    data.actions = {command(1, "x", "CommandShortcut")};
    data.shortcuts = {shortcut(1, "a", {1}), shortcut(2, "b")};
    data.nextActionID = 2;
    data.nextShortcutID = 3;
    const std::string store = write("DataStore.json", data.encodeDocument());

    const auto all = run({"export", "--all", store});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_TRUE(all.out.starts_with("{\n  \"actions\""));
    EXPECT_NE(all.out.find("2025-03-01T09:30:00Z"), std::string::npos);
    const auto some = run({"export", "--shortcuts", "2", store});
    EXPECT_EQ(ExportBundle::read(some.out)->shortcuts.size(), 1u);
    EXPECT_EQ(run({"export", "--shortcuts", "x", store}).status, 2);
    EXPECT_EQ(run({"export", store}).status, 2);

    const std::string bundle = write("all.qvex", all.out);
    const auto preview = run({"preview", bundle});
    EXPECT_EQ(preview.out, "2 shortcuts, 1 action\nruns code: x (CommandShortcut)\n");
    EXPECT_EQ(run({"preview", store}).status, 1);

    const std::string other = file("other.json").string();
    EXPECT_EQ(run({"install-missing", bundle, "--store", other}).out,
              "Imported 2 shortcuts, 1 action\n");
    EXPECT_FALSE(DataStore::decodeDocument(fileText(other)).shortcuts[0].isActive);
    EXPECT_EQ(run({"install-missing", bundle, "--store", other}).out, "Nothing imported\n");

    const auto report = run({"support-report", store});
    ASSERT_EQ(report.status, 0);
    EXPECT_EQ(Json::parse(report.out)["environment"]["architecture"], "test");
    EXPECT_EQ(Json::parse(run({"support-report", store, "--with-contents"}).out).size(), 15u);

    const auto merged =
        run({"merge-legacy", (fixtureFolder("xml") / "full").string(), "--store", other});
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_NE(merged.out.find("Imported 3 shortcuts, 5 actions, 1 trigger"), std::string::npos);
    // A wrong command line is told apart from a failed command, and the
    // usage goes where it was asked for.
    struct UsageCase {
        std::vector<std::string> words;
        int status;
        bool usageOnStdout;
    };
    for (const auto& c : std::vector<UsageCase>{{{"frobnicate"}, 2, false},
                                                {{}, 2, false},
                                                {{"--frobnicate"}, 2, false},
                                                {{"export", "--bogus", store}, 2, false},
                                                {{"skill", "bogus"}, 2, false},
                                                {{"bridge"}, 2, false},
                                                {{"--help", "extra"}, 2, false},
                                                {{"--help"}, 0, true}}) {
        const auto outcome = run(c.words);
        const std::string label = c.words.empty() ? "(none)" : c.words[0];
        EXPECT_EQ(outcome.status, c.status) << label;
        EXPECT_NE((c.usageOnStdout ? outcome.out : outcome.err).find("usage: qivra-share"),
                  std::string::npos)
            << label;
        EXPECT_EQ((c.usageOnStdout ? outcome.err : outcome.out), "") << label;
    }
}

// The program itself beside a running application: while another process
// holds the instance lock the import is refused and the store left as it
// was; once the application quit the same command imports.
TEST(QivraShareProgramTest, ImportWaitsUntilTheApplicationQuit) {
    const testing::TempFolder scratch("qivra-share-program");
    const fs::path& home = scratch.path();
    const fs::path folder = home / "data" / "qivra-pro" / "store";
    const fs::path live = folder / "DataStore.json";
    DataStore store;
    store.shortcuts = {shortcut(1, "mine")};
    store.nextShortcutID = 2;
    writeText(live, store.encodeDocument());
    const std::string before = fileText(live);
    const fs::path bundle = home / "in.qvex";
    writeText(bundle, bundleOf({shortcut(1, "theirs", {1})}, {command(1, "x")}));
    const std::string import = "XDG_DATA_HOME='" + (home / "data").string() + "' " +
                               qivra::testing::inBuildTree(QIVRA_SHARE).string() + " import '" +
                               bundle.string() + "' --store '" + live.string() +
                               "' 2>&1; echo \"exit $?\"";

    auto application = platform::InstanceLock::acquire(folder / "QivraPro.instance.lock");
    ASSERT_TRUE(application.isHeld());
    EXPECT_EQ(testing::commandOutput(import),
              "Qivra Pro is running: quit it first, or use Import in the editor.\nexit 1\n");
    EXPECT_EQ(fileText(live), before);

    application.release();
    EXPECT_EQ(testing::commandOutput(import), "Imported 1 shortcut, 1 action\nexit 0\n");
    EXPECT_EQ(DataStore::decodeDocument(fileText(live)).shortcuts.size(), 2u);
}

// A user switches Telegram on from a terminal: the token goes from standard
// input to the keyring, the file keeps the marker and the other channels;
// bad senders, a missing token, a refusing keyring, an unreadable file and a
// running application change nothing.
TEST_F(ShareCommandsTest, ChannelSwitchesAChatChannelOnWithItsTokenInTheKeyringAndOff) {
    const std::string account = "channel-telegram-api-token";
    const auto settings = [&] {
        return ChannelStoreFile::load(file("ChannelStore.json"), platform::TimePoint()).store;
    };
    const auto telegram = [&] { return settings().configs[2]; };

    struct Refused {
        std::vector<std::string> words;
        std::string input;
        int status;
        std::string error;
    };
    for (const auto& c : std::vector<Refused>{
             {{"channel", "telegram", "--allow", "@alex", "--token-stdin"},
              "123:AA",
              2,
              "Telegram senders are numeric user ids, not \"@alex\"."},
             {{"channel", "telegram", "--allow", "1,,2"}, "", 2, "--allow has an empty sender"},
             {{"channel", "telegram", "--allow", "1"}, "", 1, "needs its bot token"},
             {{"channel", "telegram", "--allow", "1", "--token-stdin"},
              " \n",
              1,
              "No token came on standard input."},
             {{"channel", "iMessage", "--allow", "1"}, "", 1, "iMessage has no channel on Linux."},
             {{"channel", "fax", "--off"}, "", 2, "channel takes telegram"},
             {{"channel", "telegram"}, "", 2, "either --allow ID,... or --off"},
             {{"channel", "telegram", "--off", "--token-stdin"}, "", 2, "takes no other option"}}) {
        standardInput = c.input;
        const auto outcome = run(c.words);
        EXPECT_EQ(outcome.status, c.status) << c.error;
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
        EXPECT_FALSE(fs::exists(file("ChannelStore.json"))) << c.error;
        EXPECT_EQ(keyring.itemCount(), 0u) << c.error;
    }

    keyring.setFailing(true);
    standardInput = "123:AA\n";
    EXPECT_NE(run({"channel", "telegram", "--allow", "42", "--token-stdin"})
                  .err.find("The desktop keyring did not keep the token, so nothing was changed."),
              std::string::npos);
    EXPECT_FALSE(fs::exists(file("ChannelStore.json")));
    keyring.setFailing(false);

    const auto on = run({"channel", "telegram", "--allow", "42,77", "--token-stdin"});
    EXPECT_EQ(on.status, 0) << on.err;
    EXPECT_EQ(on.out,
              "The telegram channel is on for 2 senders, heard after \"!qivra \". Start Qivra "
              "Pro to use it.\n");
    EXPECT_EQ(keyring.item("com.halvane.qivrapro", account), "123:AA");
    EXPECT_EQ(fileText(file("ChannelStore.json")).find("123:AA"), std::string::npos);
    EXPECT_TRUE(settings().isGloballyEnabled);
    EXPECT_TRUE(telegram().isEnabled);
    EXPECT_EQ(telegram().allowedSenders, (std::vector<std::string>{"42", "77"}));
    EXPECT_EQ(telegram().apiToken, "<keychain>");
    EXPECT_EQ(settings().configs.size(), ChannelConfig::defaults().size());

    // The stored token serves a later change of senders; the application
    // running refuses any change.
    EXPECT_EQ(run({"channel", "telegram", "--allow", "42", "--prefix", "!go "}).status, 0);
    EXPECT_EQ(telegram().triggerPrefix, "!go ");
    const std::string before = fileText(file("ChannelStore.json"));
    busyStore = file("ChannelStore.json");
    EXPECT_NE(run({"channel", "telegram", "--off"}).err.find("quit it first"), std::string::npos);
    EXPECT_EQ(fileText(file("ChannelStore.json")), before);
    busyStore.clear();
    EXPECT_EQ(run({"channel", "telegram", "--off"}).out, "The telegram channel is off.\n");
    EXPECT_FALSE(telegram().isEnabled);
    EXPECT_EQ(keyring.item("com.halvane.qivrapro", account), "123:AA");

    // A file it cannot read is left as it is, never replaced by defaults.
    write("ChannelStore.json", "{\"configs\": [");
    EXPECT_NE(run({"channel", "slack", "--allow", "U1"}).err.find("was left as it is"),
              std::string::npos);
    EXPECT_EQ(fileText(file("ChannelStore.json")), "{\"configs\": [");
}

// Every command, the skill, bridge and channel ones among them, reads its
// words as the other programs do: "--store=FILE" like "--store FILE"; an
// unknown option, a missing value or a value given to a switch is a wrong
// use (status 2, the usage after the fault), and nothing is written.
TEST_F(ShareCommandsTest, EveryCommandReadsItsWordsByTheSameRules) {
    const std::string target = file("target.json").string();
    ASSERT_EQ(run({"skill", "uninstall", "none", "--store=" + target}).err,
              "Skill 'none' is not installed.\n");
    EXPECT_EQ(run({"--version"}).out, "qivra-share " + std::string(productVersion) + "\n");
    EXPECT_EQ(run({"--help"}).out, ShareCommands::usage());
    struct Case {
        std::vector<std::string> words;
        std::string fault;
    };
    for (const auto& c : std::vector<Case>{
             {{"import", "a.qvex", "--stor", target}, "Unknown option --stor."},
             {{"skill", "list", "-x=1"}, "Unknown option -x=1."},
             {{"skill", "install", "p.qvskill", "--store"}, "Missing value after '--store'."},
             {{"bridge", "install", "p", "--store"}, "Missing value after '--store'."},
             {{"channel", "slack", "--off=yes"}, "Unexpected value after '--off'."},
             {{"import", "a.qvex", "--store", target, "--activate=1"},
              "Unexpected value after '--activate'."},
             {{"--help", "--version"}, "--help and --version go alone."},
             {{"--verbose"}, "Unknown option --verbose."}}) {
        const auto outcome = run(c.words);
        EXPECT_EQ(outcome.status, ShareCommands::usageStatus) << c.words[0];
        EXPECT_EQ(outcome.err, c.fault + "\n" + ShareCommands::usage()) << c.words[0];
    }
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ShareCommandsTest, SkillCommandsExportInstallListAndUninstall) {
    DataStore store;
    store.actions = {command(3, "Type")};
    store.shortcuts = {shortcut(3, "Greet", {3})};
    store.nextActionID = 4;
    store.nextShortcutID = 4;
    const std::string source = write("source.json", store.encodeDocument());
    const std::string meta = write("meta.json", R"({"id": "com.example.greet", "name": "Greet",
        "description": "Says hi", "version": "1.0", "author": "Ann", "category": "productivity",
        "tags": ["hi"]})");
    const auto exported = run({"skill", "export", "--ids", "3", "--meta", meta, source});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string package = write("greet.qvskill", exported.out);

    const std::string target = file("target.json").string();
    busyStore = target;
    EXPECT_EQ(run({"skill", "install", package, "--store", target}).status, 1);
    EXPECT_FALSE(fs::exists(file("Skills")));
    busyStore.clear();

    const auto installed = run({"skill", "install", package, "--store", target});
    ASSERT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.out,
              "Installed Greet (com.example.greet 1.0): 1 shortcut, 1 action, 0 triggers, 0 "
              "contexts\n");
    EXPECT_EQ(DataStore::decodeDocument(fileText(target)).shortcuts.size(), 1u);
    EXPECT_EQ(run({"skill", "list"}).out, "com.example.greet\t1.0\tGreet\n");
    const auto again = run({"skill", "install", package, "--store", target});
    EXPECT_EQ(again.err, "Skill 'com.example.greet' is already installed.\n");

    ASSERT_EQ(run({"skill", "uninstall", "com.example.greet", "--store", target}).status, 0);
    EXPECT_TRUE(DataStore::decodeDocument(fileText(target)).shortcuts.empty());
    EXPECT_EQ(run({"skill", "list"}).out, "");
    EXPECT_EQ(run({"skill", "uninstall", "com.example.greet", "--store", target}).err,
              "Skill 'com.example.greet' is not installed.\n");

    const auto catalogue = run({"skill", "catalogue"});
    EXPECT_EQ(std::count(catalogue.out.begin(), catalogue.out.end(), '\n'), 5);
    EXPECT_NE(catalogue.out.find("https://registry.test/skills/com.halvane.skills.date-stamps/"
                                 "1.0.0.qvskill"),
              std::string::npos);
    EXPECT_EQ(run({"skill", "download", "nothing", "--store", target}).err,
              "No skill 'nothing' in the catalogue.\n");
}

// With no registry configured, download installs the packages installed with
// the program, asking no server (the HTTP client here fails every request).
TEST_F(ShareCommandsTest, SkillDownloadInstallsTheInstalledCatalogueWithoutANetwork) {
    fs::create_directories(file("data"));
    fs::copy(testing::inSourceTree(QIVRA_SKILL_CATALOGUE), file("data") / "skills",
             fs::copy_options::recursive);
    catalogue = SkillCatalogue::chosen(std::nullopt, file("data"));
    const std::string target = write("target.json", DataStore().encodeDocument());
    const auto listed = run({"skill", "catalogue"});
    EXPECT_NE(listed.out.find("file://" + file("data").string() +
                              "/skills/com.halvane.skills.date-stamps/1.0.0.qvskill"),
              std::string::npos)
        << listed.out;
    const auto downloaded =
        run({"skill", "download", "com.halvane.skills.date-stamps", "--store", target});
    ASSERT_EQ(downloaded.status, 0) << downloaded.err;
    const DataStore installed = DataStore::decodeDocument(fileText(target));
    ASSERT_FALSE(installed.shortcuts.empty());
    for (const auto& shortcut : installed.shortcuts)
        EXPECT_FALSE(shortcut.isActive) << shortcut.name;
}

TEST_F(ShareCommandsTest, BridgeCommandsExportLoadAndInstall) {
    DataStore store;
    store.actions = {command(1, "a"), command(2, "b")};
    store.launchers = {hotkeyLauncher(1)};
    store.shortcuts = {shortcut(1, "One", {1, 2}, {1})};
    const std::string source = write("pack-store.json", store.encodeDocument());
    const std::string manifest = write("manifest.json", R"({"id": "p", "name": "Pack",
        "description": "d", "version": "2.1", "author": "Ann", "targetAppBundleID": "org.x.App",
        "targetAppName": "App", "minQivraVersion": "0.1", "tags": []})");
    const std::string prompt = write("prompt.txt", "Be brief.");
    const std::string keys = write("keys.json", R"([{"name": "Save", "shortcut": "Ctrl+S"}])");
    const auto exported = run({"bridge", "export", "--manifest", manifest, "--store", source,
                               "--prompt", prompt, "--app-shortcuts", keys});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string pack = write("app.qvbridge", exported.out);

    EXPECT_EQ(run({"bridge", "load", pack}).out,
              "Pack v2.1 (p) for App (org.x.App) by Ann\n1 shortcut, 2 actions, 1 trigger, 0 "
              "contexts\n1 application shortcut listed\n");
    const std::string target = file("bridge-target.json").string();
    const auto installed = run({"bridge", "install", pack, "--store", target});
    EXPECT_EQ(installed.out, "Pack v2.1: 1 shortcut, 2 actions, 1 trigger installed.\n");
    EXPECT_EQ(DataStore::decodeDocument(fileText(target)).actions.size(), 2u);
    EXPECT_EQ(run({"bridge", "load", source}).status, 1);
}

}  // namespace
}  // namespace qivra
