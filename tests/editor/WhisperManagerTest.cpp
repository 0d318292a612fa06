#include <gtest/gtest.h>

#include <fstream>

#include "editor/speech/WhisperManager.h"
#include "platform/files/AtomicFile.h"
#include "platform/linux/WhisperCppBackend.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimWhisperBackend.h"
#include "tests/editor/WhisperTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TinyWhisperModel.h"

namespace qivra::editor {
namespace {

namespace fs = std::filesystem;
using testing::ModelServer;
using Failure = WhisperManager::Failure;

const std::string& tinyModel() {
    static const std::string bytes = qivra::testing::tinyWhisperModelBytes();
    return bytes;
}

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A manager whose models come from a loopback repository.
template <class Backend>
struct ManagerFixture {
    qivra::testing::TempFolder folder;
    platform::VirtualTimeLoop loop;
    platform::InMemoryUserDefaults defaults;
    platform::CurlHttpClient http;
    Backend backend;
    platform::SimAudioInput input{{48000, 2}};
    ModelServer server{tinyModel()};
    std::unique_ptr<WhisperManager> manager;

    ManagerFixture() {
        defaults.setValue(WhisperModel::baseURLKey, server.baseURL());
        // Every model of this repository is the tiny one.
        manager = std::make_unique<WhisperManager>(WhisperManager::Dependencies{
            defaults, loop, http, backend, input, folder.path() / "Qivra Pro",
            [](const WhisperModel&) { return testing::sha1Of(tinyModel()); }});
    }
    fs::path models() const { return folder.path() / "Qivra Pro" / "WhisperModels"; }
    std::vector<double> progressDuring(const std::function<void()>& action) {
        std::vector<double> values;
        const auto id = manager->downloadProgress.stream().subscribe(
            [&](double value) { values.push_back(value); });
        action();
        manager->downloadProgress.stream().unsubscribe(id);
        return values;
    }
};

TEST(WhisperModels, CatalogueAndAddresses) {
    std::vector<std::string> ids;
    for (const auto& model : WhisperModel::catalog())
        ids.push_back(model.id);
    EXPECT_EQ(ids,
              (std::vector<std::string>{"tiny", "base", "small", "medium", "large", "large-v3"}));
    platform::InMemoryUserDefaults defaults;
    EXPECT_EQ(WhisperModel::withID("large")->url(defaults),
              "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/ggml-large-v3.bin");
    defaults.setValue(WhisperModel::baseURLKey, "https://mirror.example/whisper");
    EXPECT_EQ(WhisperModel::withID("tiny")->url(defaults),
              "https://mirror.example/whisper/ggml-tiny.bin");
    EXPECT_EQ(WhisperModel::withID("huge"), nullptr);
}

TEST(WhisperManager, FreshInstallDownloadsAndLoadsBaseThroughWhisperCpp) {
    ManagerFixture<platform::WhisperCppBackend> f;
    EXPECT_TRUE(f.manager->downloadedModelIDs->empty());
    std::optional<Failure> failure;
    const auto progress = f.progressDuring([&] {
        failure = testing::await(f.loop, [&](auto done) { f.manager->ensureModelReady(done); });
    });
    ASSERT_FALSE(failure) << failure->message;
    EXPECT_EQ(folderEntries(f.models()), (std::vector<std::string>{"ggml-base.bin"}));
    EXPECT_EQ(fs::file_size(f.models() / "ggml-base.bin"), tinyModel().size());
    EXPECT_TRUE(fs::status(f.models() / "ggml-base.bin").permissions() ==
                (fs::perms::owner_read | fs::perms::owner_write));
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                            [](double value) { return value > 0 && value < 1; }));
    EXPECT_TRUE(*f.manager->isModelLoaded);
    EXPECT_FALSE(*f.manager->isDownloading);
    EXPECT_EQ(*f.manager->selectedModelID, "base");
    EXPECT_EQ(*f.manager->statusMessage, "Whisper base ready");
    EXPECT_EQ(*f.manager->downloadedModelIDs, (std::set<std::string>{"base"}));

    // Loaded: the next call returns at once and touches no file.
    fs::remove_all(f.models());
    const auto again =
        testing::await(f.loop, [&](auto done) { f.manager->ensureModelReady(done); });
    EXPECT_FALSE(again);
    EXPECT_FALSE(fs::exists(f.models()));
    EXPECT_EQ(f.server.requests(), 1);
}

TEST(WhisperManager, DownloadWithoutLengthReportsNoProgressUntilTheEnd) {
    ManagerFixture<platform::SimWhisperBackend> f;
    f.server.setMode(ModelServer::Mode::withoutLength);
    std::optional<Failure> failure;
    const auto progress = f.progressDuring([&] {
        failure =
            testing::await(f.loop, [&](auto done) { f.manager->downloadModel("tiny", done); });
    });
    ASSERT_FALSE(failure) << failure->message;
    EXPECT_EQ(progress, (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(*f.manager->statusMessage, "Downloaded Tiny (fastest)");
    EXPECT_EQ(fs::file_size(f.models() / "ggml-tiny.bin"), tinyModel().size());
}

// A download that fails, is cut in the middle, brings other bytes than the
// published file, finds no room for them or is cancelled leaves the
// installed model as it was and nothing beside it.
TEST(WhisperManager, FailedOrCancelledDownloadsKeepTheInstalledModel) {
    enum class Fault { notFound, cutShort, wrongDigest, noRoom, cancelled };
    const std::vector<std::pair<Fault, std::string>> cases = {
        {Fault::notFound, "The model download failed (HTTP 404)."},
        {Fault::cutShort, ""},  // the HTTP library's words
        {Fault::wrongDigest,
         "The downloaded Small (accurate) model is not the published file (its digest differs); "
         "the installed model was kept."},
        {Fault::noRoom, ""},  // names the folder: below
        {Fault::cancelled, WhisperManager::cancelledDownload},
    };
    for (const auto& [fault, message] : cases) {
        SCOPED_TRACE(message);
        ManagerFixture<platform::SimWhisperBackend> f;
        fs::create_directories(f.models());
        std::ofstream(f.models() / "ggml-small.bin") << "installed";
        if (fault == Fault::notFound) f.server.setMode(ModelServer::Mode::notFound);
        if (fault == Fault::cutShort) f.server.setMode(ModelServer::Mode::cutShort);
        if (fault == Fault::cancelled) f.server.setMode(ModelServer::Mode::stalledHalfway);
        if (fault == Fault::wrongDigest) {
            f.manager = std::make_unique<WhisperManager>(WhisperManager::Dependencies{
                f.defaults, f.loop, f.http, f.backend, f.input, f.folder.path() / "Qivra Pro"});
        }
        std::vector<fs::path> askedForRoom;
        if (fault == Fault::noRoom) {
            f.manager = std::make_unique<WhisperManager>(WhisperManager::Dependencies{
                f.defaults, f.loop, f.http, f.backend, f.input, f.folder.path() / "Qivra Pro",
                [](const WhisperModel&) { return testing::sha1Of(tinyModel()); },
                [&](const fs::path& folder) {
                    askedForRoom.push_back(folder);
                    return std::optional<std::uintmax_t>(0);
                }});
        }
        std::optional<std::optional<Failure>> outcome;
        f.manager->downloadModel("small", [&](auto failure) { outcome = failure; });
        if (fault == Fault::cancelled) {
            ASSERT_TRUE(f.loop.runUntil([&] { return *f.manager->downloadProgress > 0; },
                                        platform::seconds(600)));
            f.manager->cancelDownload();
        }
        ASSERT_TRUE(f.loop.runUntil([&] { return outcome.has_value(); }, platform::seconds(600)));
        ASSERT_TRUE(*outcome);
        if (!message.empty()) {
            EXPECT_EQ((*outcome)->message, message);
        }
        if (fault == Fault::noRoom) {
            EXPECT_EQ((*outcome)->message, "Small (accurate) needs " +
                                               std::to_string(tinyModel().size() / 1'000'000 + 1) +
                                               " MB of free space in " + f.models().string() +
                                               ", which has 0 MB.");
            EXPECT_EQ(askedForRoom, std::vector<fs::path>{f.models()});
        }
        EXPECT_EQ(folderEntries(f.models()), std::vector<std::string>{"ggml-small.bin"});
        EXPECT_EQ(platform::readWholeFile(f.models() / "ggml-small.bin"), "installed");
        EXPECT_FALSE(*f.manager->isDownloading);
        EXPECT_EQ(*f.manager->statusMessage, fault == Fault::cancelled
                                                 ? "Download cancelled"
                                                 : "Downloading Small (accurate)...");
    }
}

// A complete download with the pinned digest replaces the installed model.
TEST(WhisperManager, AVerifiedDownloadReplacesTheInstalledModel) {
    ManagerFixture<platform::SimWhisperBackend> f;
    fs::create_directories(f.models());
    std::ofstream(f.models() / "ggml-small.bin") << "installed";
    ASSERT_FALSE(
        testing::await(f.loop, [&](auto done) { f.manager->downloadModel("small", done); }));
    EXPECT_EQ(folderEntries(f.models()), std::vector<std::string>{"ggml-small.bin"});
    EXPECT_EQ(platform::readWholeFile(f.models() / "ggml-small.bin"), tinyModel());
}

TEST(WhisperManager, DownloadsFollowRedirectsAndRefuseUnknownModels) {
    ManagerFixture<platform::SimWhisperBackend> f;
    f.defaults.setValue(WhisperModel::baseURLKey, f.server.baseURL("moved"));
    EXPECT_FALSE(
        testing::await(f.loop, [&](auto done) { f.manager->downloadModel("large", done); }));
    EXPECT_FALSE(
        testing::await(f.loop, [&](auto done) { f.manager->downloadModel("large-v3", done); }));
    EXPECT_EQ(folderEntries(f.models()),
              (std::vector<std::string>{"ggml-large-v3.bin", "ggml-large.bin"}));
    EXPECT_EQ(f.server.requests(), 2);

    const auto unknown =
        testing::await(f.loop, [&](auto done) { f.manager->downloadModel("huge", done); });
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->message, "Whisper model not found in catalog");
    // Plain http to another computer is refused before any byte moves.
    f.defaults.setValue(WhisperModel::baseURLKey, "http://192.0.2.1/models/");
    const auto insecure =
        testing::await(f.loop, [&](auto done) { f.manager->downloadModel("tiny", done); });
    ASSERT_TRUE(insecure);
    EXPECT_EQ(insecure->message, "Downloads are only made over https (or from this computer).");
}

TEST(WhisperManager, LoadingRefusesDamagedFilesAndChangesNothing) {
    ManagerFixture<platform::WhisperCppBackend> f;
    fs::create_directories(f.models());
    const auto missing =
        testing::await(f.loop, [&](auto done) { f.manager->loadModel("tiny", done); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message, "Model not downloaded yet. Download it first.");
    const std::string truncated = tinyModel().substr(0, 200000);
    for (const std::string& content :
         {std::string("<html><body>Rate limited</body></html>"), truncated}) {
        std::ofstream(f.models() / "ggml-tiny.bin", std::ios::binary | std::ios::trunc) << content;
        const auto failure =
            testing::await(f.loop, [&](auto done) { f.manager->loadModel("tiny", done); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, "Could not load the Whisper model file.");
        EXPECT_FALSE(*f.manager->isModelLoaded);
        EXPECT_EQ(*f.manager->statusMessage, "");
        EXPECT_EQ(*f.manager->selectedModelID, "base");
    }
}

TEST(WhisperManager, DeletingTheSelectedModelForgetsIt) {
    ManagerFixture<platform::SimWhisperBackend> f;
    ASSERT_FALSE(testing::await(f.loop, [&](auto done) { f.manager->ensureModelReady(done); }));
    ASSERT_FALSE(
        testing::await(f.loop, [&](auto done) { f.manager->downloadModel("tiny", done); }));
    f.manager->deleteModel("tiny");
    EXPECT_TRUE(*f.manager->isModelLoaded);
    EXPECT_EQ(*f.manager->downloadedModelIDs, (std::set<std::string>{"base"}));
    f.manager->deleteModel("base");
    EXPECT_FALSE(*f.manager->isModelLoaded);
    EXPECT_EQ(*f.manager->statusMessage, "");
    EXPECT_EQ(*f.manager->selectedModelID, "base");
    EXPECT_TRUE(f.manager->downloadedModelIDs->empty());
    const auto failure =
        testing::awaitText(f.loop, [&](auto done) { f.manager->transcribe({0.1f}, done); });
    ASSERT_TRUE(std::holds_alternative<Failure>(failure));
    EXPECT_EQ(std::get<Failure>(failure).message, "Whisper model not loaded");
}

TEST(WhisperManager, TheGeneratedModelTranscribesThroughWhisperCppTwice) {
    ManagerFixture<platform::WhisperCppBackend> f;
    ASSERT_FALSE(testing::await(f.loop, [&](auto done) { f.manager->ensureModelReady(done); }));
    std::vector<float> tone(16000 * 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * std::sin(float(i) * 0.05f);
    const auto first =
        testing::awaitText(f.loop, [&](auto done) { f.manager->transcribe(tone, done); });
    ASSERT_TRUE(std::holds_alternative<std::string>(first)) << std::get<Failure>(first).message;
    EXPECT_FALSE(*f.manager->isTranscribing);
    EXPECT_EQ(*f.manager->statusMessage, "Whisper ready");
    // Each run starts from a fresh state: the same audio gives the same text.
    const auto second =
        testing::awaitText(f.loop, [&](auto done) { f.manager->transcribe(tone, done); });
    EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace qivra::editor
