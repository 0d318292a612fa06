#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "editor/speech/WhisperModel.h"
#include "engine/Published.h"
#include "platform/audio/AudioInput.h"
#include "platform/net/HttpClient.h"
#include "platform/speech/WhisperBackend.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// The local speech-to-text route: the whisper model files (catalogue,
// download with progress, loading, deleting), microphone capture as 16 kHz
// mono samples in a capped buffer, and transcription with the loaded model.
// The capture is also the recorder of the cloud routes. Created once in the
// program's main and injected. Main thread: every operation and every
// published change; downloads, loading, capture and transcription run on
// workers and report back through the main queue, holding the manager weakly.
class WhisperManager {
public:
    struct Dependencies {
        platform::UserDefaults& defaults;
        platform::EventLoop& loop;
        platform::HttpClient& http;
        platform::WhisperBackend& backend;
        platform::AudioInput& input;
        // The speech data folder (AppPaths::speechSupportFolder()).
        std::filesystem::path speechSupportFolder;
        // The digest a download of `model` must have (its catalogue pin).
        std::function<std::string(const WhisperModel& model)> pinnedSha1 =
            [](const WhisperModel& model) { return model.sha1; };
        // The bytes free for this user in `folder`; nothing when unknown.
        std::function<std::optional<std::uintmax_t>(const std::filesystem::path& folder)>
            freeSpace = availableSpace;
    };
    // A failure's user-facing text.
    struct Failure {
        std::string message;
        bool operator==(const Failure&) const = default;
    };
    using Completion = std::function<void(std::optional<Failure>)>;
    using TextCompletion = std::function<void(std::variant<std::string, Failure>)>;

    static constexpr std::size_t maxAudioSamples = 1'920'000;

    // What the file system says is free for this user in `folder`.
    static std::optional<std::uintmax_t> availableSpace(const std::filesystem::path& folder);

    explicit WhisperManager(Dependencies dependencies);
    ~WhisperManager();
    WhisperManager(const WhisperManager&) = delete;
    WhisperManager& operator=(const WhisperManager&) = delete;

    Signal<> objectWillChange;
    Published<bool> isModelLoaded{objectWillChange, false};
    Published<bool> isTranscribing{objectWillChange, false};
    Published<bool> isDownloading{objectWillChange, false};
    Published<double> downloadProgress{objectWillChange, 0};
    Published<std::string> statusMessage{objectWillChange};
    Published<std::string> selectedModelID{objectWillChange, "base"};
    Published<std::set<std::string>> downloadedModelIDs{objectWillChange};

    // --- model files -----------------------------------------------------------
    // "WhisperModels" in the data folder; a download creates it (0700) when
    // it is missing.
    std::filesystem::path modelsDirectory() const;
    std::filesystem::path modelFile(const std::string& id) const;
    bool isModelDownloaded(const std::string& id) const;
    void refreshDownloadedModels();
    // Downloads into a temporary file beside the installed model and renames
    // it over that model only when the server answered 200, the bytes have
    // the model's pinned digest and the folder had room for them; a failure
    // or a cancel removes the temporary file and leaves the installed model
    // as it was.
    void downloadModel(const std::string& id, Completion done);
    // Ends the download under way; its completion gets cancelledDownload.
    void cancelDownload();
    static constexpr const char* cancelledDownload = "The model download was cancelled.";
    // Loads on a worker; a failure changes nothing.
    void loadModel(const std::string& id, Completion done);
    // The model the user defaults name, loaded: the file "whisperModelPath"
    // names as it is (never downloaded), else the catalogue model
    // "whisperModelSize" names ("base" for an unknown size), downloaded when
    // missing. At once when that model is the one loaded; a model loaded
    // for other settings is replaced.
    void ensureModelReady(Completion done);
    void deleteModel(const std::string& id);
    // Frees the loaded model (a transcription under way keeps it until it
    // ends); `ensureModelReady` loads it again.
    void releaseModel();

    // --- capture and transcription ---------------------------------------------
    bool isRecording() const { return capture_ != nullptr; }
    // Starts capture into an emptied buffer; `done` when the input is open
    // (or why not). Nothing changes while capture runs.
    void startRecording(Completion done);
    // Stops capture and hands over the samples, leaving the buffer empty.
    std::variant<std::vector<float>, Failure> stopRecording();
    void stopAndTranscribe(TextCompletion done);
    void transcribe(std::vector<float> samples, TextCompletion done);
    // The samples captured so far; any thread.
    std::size_t bufferedSampleCount() const;

private:
    struct CaptureSession;
    // Runs `task` on the main queue while the manager lives.
    std::function<void(std::function<void(WhisperManager&)>)> poster() const;
    void capture(std::shared_ptr<CaptureSession> session, Completion done);
    // Loads `file` on a worker as the model `id`; a failure changes nothing.
    void loadFile(const std::filesystem::path& file, const std::string& id, Completion done);

    Dependencies d_;
    const std::filesystem::path modelsDirectory_;
    std::shared_ptr<platform::WhisperModelInstance> whisperInstance_;
    // The file the loaded model came from; empty while none is loaded.
    std::filesystem::path loadedFile_;
    std::shared_ptr<CaptureSession> capture_;
    // The download under way, for cancelDownload.
    std::shared_ptr<std::stop_source> download_;
    std::shared_ptr<WhisperManager*> self_ = std::make_shared<WhisperManager*>(this);
};

}  // namespace qivra::editor
