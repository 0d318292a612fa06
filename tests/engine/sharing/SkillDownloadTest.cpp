#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/sharing/ShareCommands.h"
#include "engine/sharing/SkillManager.h"
#include "platform/hash/Sha256.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/engine/sharing/SkillTestSupport.h"
#include "tests/support/LoopbackHttpsServer.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;
using namespace qivra::testing;

class SkillDownloadTest : public ::testing::Test {
protected:
    SkillDownloadTest() {
        server_.routes().set_mount_point("/skills",
                                         testing::inSourceTree(QIVRA_SKILL_CATALOGUE).string());
        server_.routes().Get("/status/(\\d+)",
                             [this](const httplib::Request& request, httplib::Response& response) {
                                 response.status = std::stoi(std::string(request.matches[1]));
                                 if (response.status == 302)
                                     response.set_header("Location", server_.base() + "/ok");
                                 if (response.status != 204 && response.status != 304)
                                     response.set_content(package_, "application/octet-stream");
                             });
        for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
                 {"/ok", package_}, {"/notjson", "not json"}, {"/big", std::string(9 << 20, 'x')}})
            server_.routes().Get(path,
                                 [content = body](const httplib::Request&, httplib::Response& r) {
                                     r.set_content(content, "application/octet-stream");
                                 });
        server_.routes().Get("/stall", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                100, "application/octet-stream",
                [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset == 0) sink.write("{", 1);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                    return false;
                });
        });
    }

    // A catalogue entry for `path`, pinned to `pinned` (the package by default).
    SkillManifest entry(const std::string& path, std::optional<std::string> pinned = {}) {
        SkillManifest manifest;
        manifest.id = "entry" + std::to_string(entries_.size());
        manifest.version = "1.0";
        manifest.downloadURL = path.find(':') == std::string::npos ? server_.base() + path : path;
        entries_.push_back({manifest, platform::sha256Hex(pinned.value_or(package_))});
        return manifest;
    }

    // Downloads through the worker and main-thread hop; the failure, if any.
    std::exception_ptr download(const SkillManifest& manifest, DataStore& store,
                                platform::HttpClient* http = nullptr) {
        platform::CurlHttpClient curl(server_.certificate());
        const SkillManager manager({skills(), loop_, http ? *http : curl, SkillCatalogue(entries_),
                                    std::chrono::seconds(1)});
        bool finished = false;
        std::exception_ptr failure;
        manager.downloadAndInstall(manifest, store, loop_, loop_, [&](std::exception_ptr error) {
            EXPECT_TRUE(loop_.isMainThread());
            finished = true;
            failure = error;
        });
        loop_.runUntilIdle();
        EXPECT_TRUE(finished);
        return failure;
    }

    std::string failureText(const SkillManifest& manifest) {
        DataStore store = original_;
        const auto failure = download(manifest, store);
        EXPECT_EQ(store, original_);
        EXPECT_FALSE(fs::exists(skills()) && !fs::is_empty(skills()));
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "(succeeded)";
    }

    fs::path skills() const { return folder_.path() / "Skills"; }

    TempFolder folder_{"qivra-download"};
    LoopbackHttpsServer server_{folder_.path()};
    platform::VirtualTimeLoop loop_;
    DataStore original_ = [] {
        DataStore store;
        store.actions = {command(1, "mine")};
        store.nextActionID = 2;
        return store;
    }();
    std::string package_ = [] {
        Skill skill = emptySkill("com.example.dl");
        skill.actions = {command(1, "a")};
        skill.launchers = {hotkeyLauncher(1)};
        skill.shortcuts = {shortcut(1, "On", {1}, {1}), shortcut(2, "Also on", {1})};
        return packageText(skill);
    }();
    std::vector<SkillCatalogueEntry> entries_;
    platform::Duration timeout_ = std::chrono::seconds(20);
};

TEST_F(SkillDownloadTest, A200InstallsWithShortcutsOffAndTheSource) {
    const SkillManifest manifest = entry("/ok");
    DataStore store = original_;
    ASSERT_FALSE(download(manifest, store));
    ASSERT_EQ(store.shortcuts.size(), 2u);
    for (const auto& shortcut : store.shortcuts)
        EXPECT_FALSE(shortcut.isActive);
    const Skill stored =
        SkillManager::readPackage(fileText(skills() / "com.example.dl" / "skill.json"));
    EXPECT_EQ(stored.sourceURL, manifest.downloadURL);
    EXPECT_EQ(stored.shortcuts, store.shortcuts);
}

TEST_F(SkillDownloadTest, OtherStatusesBadBodiesAndDigestsFailWithoutChanges) {
    for (const int status : {404, 204, 304, 302}) {
        const SkillManifest manifest = entry("/status/" + std::to_string(status));
        EXPECT_EQ(failureText(manifest),
                  "Failed to download skill from " + manifest.downloadURL + ".");
    }
    EXPECT_NE(failureText(entry("/notjson", "not json")).find("isn't valid JSON"),
              std::string::npos);
    EXPECT_NE(failureText(entry("/big")).find("larger than"), std::string::npos);
    timeout_ = std::chrono::seconds(1);
    EXPECT_NE(failureText(entry("/stall")).find("timed out"), std::string::npos);
    timeout_ = std::chrono::seconds(20);
    const SkillManifest tampered = entry("/ok", "other bytes");
    EXPECT_EQ(failureText(tampered), "The package from " + tampered.downloadURL +
                                         " was refused: its SHA-256 digest is not the one this "
                                         "copy of Qivra Pro expects for " +
                                         tampered.id + " 1.0.");
}

TEST_F(SkillDownloadTest, OnlyHttpsCatalogueEntriesAreRequested) {
    FailingHttp http;
    for (const std::string url : {"http://127.0.0.1/x", "file:///etc/passwd", "", "https://"}) {
        const SkillManifest manifest = entry(url.empty() ? "https:" : url);
        SkillManifest asked = manifest;
        asked.downloadURL = url;
        DataStore store = original_;
        const auto failure = download(asked, store, &http);
        ASSERT_TRUE(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const SkillError& error) {
            EXPECT_EQ(std::string(error.what()), "Failed to download skill from " + url + ".");
        }
    }
    // An https address that the catalogue does not pin.
    SkillManifest stranger;
    stranger.id = "unknown";
    stranger.downloadURL = server_.base() + "/ok";
    DataStore store = original_;
    EXPECT_TRUE(download(stranger, store, &http));
    EXPECT_EQ(http.requests, 0);
}

TEST_F(SkillDownloadTest, TheShareCommandDownloadsTheRealCataloguePackages) {
    FixedClock clock;
    const ShareCommands commands({clock,
                                  [](const fs::path&) { return false; },
                                  [] { return std::map<std::string, std::string>{}; },
                                  skills(),
                                  SkillCatalogue::builtIn(server_.base()),
                                  [](const std::optional<fs::path>& caFile) {
                                      return std::make_unique<platform::CurlHttpClient>(caFile);
                                  },
                                  {},
                                  {},
                                  {}});
    const std::string store = (folder_.path() / "DataStore.json").string();
    const std::string ca = server_.certificate().string();
    const SkillCatalogue catalogue = SkillCatalogue::builtIn(server_.base());
    for (const auto& manifest : catalogue.entries()) {
        const auto outcome = commands.run(
            {"skill", "download", manifest.manifest.id, "--store", store, "--ca-file", ca});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_NE(outcome.out.find("Installed " + manifest.manifest.name), std::string::npos);
    }
    const DataStore installed = DataStore::decodeDocument(fileText(store));
    EXPECT_GE(installed.shortcuts.size(), 10u);
    const auto list = commands.run({"skill", "list"});
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 5);

    // Without the test's certificate the server is not trusted.
    const auto untrusted =
        commands.run({"skill", "download", "com.halvane.skills.date-stamps", "--store", store});
    EXPECT_EQ(untrusted.status, 1);
    EXPECT_EQ(untrusted.err.find("already installed"), std::string::npos) << untrusted.err;
}

// The packages installed with the program install with no request at all;
// an installed package that is not the pinned one is refused with the
// reason, a missing one names where it was looked for.
TEST_F(SkillDownloadTest, TheInstalledCatalogueInstallsOfflineAndRefusesOtherBytes) {
    const fs::path data = folder_.path() / "data";
    fs::create_directories(data);
    fs::copy(testing::inSourceTree(QIVRA_SKILL_CATALOGUE), data / "skills",
             fs::copy_options::recursive);
    EXPECT_EQ(SkillCatalogue::chosen("", data).entries().front().manifest.downloadURL,
              "file://" + data.string() + "/skills/com.halvane.skills.date-stamps/1.0.0.qvskill")
        << "an empty registry is none";
    EXPECT_EQ(
        SkillCatalogue::chosen("https://mirror.test", data).entries().front().manifest.downloadURL,
        "https://mirror.test/skills/com.halvane.skills.date-stamps/1.0.0.qvskill");

    FailingHttp http;
    const SkillManager manager({skills(), loop_, http, SkillCatalogue::chosen(std::nullopt, data)});
    const auto install = [&](const SkillManifest& manifest) -> std::string {
        DataStore store = original_;
        bool finished = false;
        std::string failure;
        manager.downloadAndInstall(manifest, store, loop_, loop_, [&](std::exception_ptr error) {
            finished = true;
            try {
                if (error) std::rethrow_exception(error);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        });
        loop_.runUntilIdle();
        EXPECT_TRUE(finished);
        if (failure.empty())
            for (const auto& shortcut : store.shortcuts)
                EXPECT_FALSE(shortcut.isActive) << shortcut.name;
        else
            EXPECT_EQ(store, original_);
        return failure;
    };
    const auto manifests = manager.fetchRegistrySkills();
    ASSERT_EQ(manifests.size(), 5u);
    for (const auto& manifest : manifests)
        EXPECT_EQ(install(manifest), "") << manifest.id;
    EXPECT_EQ(http.requests, 0);

    fs::remove_all(skills());
    const SkillManifest& first = manifests.front();
    const fs::path file = data / "skills" / first.id / "1.0.0.qvskill";
    writeText(file, fileText(file) + " ");
    EXPECT_EQ(install(first), "The package from " + first.downloadURL +
                                  " was refused: its SHA-256 digest is not the one this copy of "
                                  "Qivra Pro expects for com.halvane.skills.date-stamps 1.0.0.");
    fs::remove(file);
    EXPECT_EQ(install(first), "Failed to download skill from " + first.downloadURL + ".");
    // An address other than the catalogue's own is never read as a file.
    SkillManifest elsewhere = manifests[1];
    elsewhere.downloadURL = "file:///etc/passwd";
    EXPECT_EQ(install(elsewhere), "Failed to download skill from file:///etc/passwd.");
    EXPECT_EQ(http.requests, 0);
}

}  // namespace
}  // namespace qivra
