#include "editor/speech/WhisperManager.h"

#include "editor/speech/SpeechSettings.h"
#include "models/preferences/Preferences.h"
#include "platform/audio/CaptureConversion.h"
#include "platform/hash/FileDigest.h"
#include "platform/paths/AppPaths.h"
#include "platform/random/Uuid.h"
#include "platform/speech/WhisperModelFiles.h"
#include "platform/speech/WhisperModelHeader.h"

namespace qivra::editor {

namespace fs = std::filesystem;

namespace {

std::optional<WhisperManager::Failure> failure(WhisperError::Kind kind) {
    return WhisperManager::Failure{WhisperError(kind).what()};
}

void removeQuietly(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

}  // namespace

struct WhisperManager::CaptureSession {
    std::stop_source stop;
    std::mutex lock;
    std::vector<float> buffer;
};

WhisperManager::WhisperManager(Dependencies dependencies)
    : d_(std::move(dependencies)),
      modelsDirectory_(platform::whisperModelsDirectory(d_.speechSupportFolder)) {
    refreshDownloadedModels();
}

WhisperManager::~WhisperManager() {
    if (capture_) capture_->stop.request_stop();
}

std::function<void(std::function<void(WhisperManager&)>)> WhisperManager::poster() const {
    std::weak_ptr<WhisperManager*> weak = self_;
    platform::MainQueue& queue = d_.loop;
    return [weak, &queue](std::function<void(WhisperManager&)> task) {
        queue.post([weak, task = std::move(task)] {
            if (const auto self = weak.lock()) task(**self);
        });
    };
}

// --- model files -----------------------------------------------------------------

fs::path WhisperManager::modelsDirectory() const {
    return modelsDirectory_;
}

fs::path WhisperManager::modelFile(const std::string& id) const {
    return platform::whisperModelFile(modelsDirectory(), id);
}

bool WhisperManager::isModelDownloaded(const std::string& id) const {
    if (downloadedModelIDs->contains(id)) return true;
    std::error_code ignored;
    return fs::exists(modelFile(id), ignored);
}

void WhisperManager::refreshDownloadedModels() {
    std::set<std::string> present;
    for (const auto& model : WhisperModel::catalog()) {
        std::error_code ignored;
        if (fs::exists(modelFile(model.id), ignored)) present.insert(model.id);
    }
    downloadedModelIDs.set(std::move(present));
}

void WhisperManager::downloadModel(const std::string& id, Completion done) {
    const WhisperModel* model = WhisperModel::withID(id);
    if (!model) return done(failure(WhisperError::Kind::modelNotFound));
    isDownloading.set(true);
    downloadProgress.set(0);
    statusMessage.set("Downloading " + model->name + "...");

    const fs::path destination = modelFile(id);
    // Beside the destination, so one rename puts it in place.
    const fs::path partial =
        destination.parent_path() /
        (".ggml-" + id + ".bin." + platform::Uuid::random().uuidString() + ".download");
    const std::string url = model->url(d_.defaults);
    const auto post = poster();
    const std::string name = model->name;
    const std::string pinned = d_.pinnedSha1(*model);
    auto stop = std::make_shared<std::stop_source>();
    download_ = stop;
    d_.loop.async([&http = d_.http, freeSpace = d_.freeSpace, post, url, destination, partial, name,
                   pinned, stop, done = std::move(done)] {
        std::optional<Failure> outcome;
        // The folder's room, looked at once the server announced the length.
        struct Room {
            bool checked = false;
            std::optional<std::string> shortfall;
        };
        auto room = std::make_shared<Room>();
        try {
            platform::AppPaths::ensureFolder(destination.parent_path());
            platform::HttpDownloadRequest request;
            request.url = url;
            request.destination = partial;
            request.progress = [post, room, stop, freeSpace, folder = destination.parent_path(),
                                name](std::uint64_t received, std::uint64_t expected) {
                if (expected < 1) return;
                if (!std::exchange(room->checked, true)) {
                    const auto available = freeSpace(folder);
                    if (available && *available < expected - received) {
                        room->shortfall =
                            name + " needs " + std::to_string(expected / 1'000'000 + 1) +
                            " MB of free space in " + folder.string() + ", which has " +
                            std::to_string(*available / 1'000'000) + " MB.";
                        stop->request_stop();
                        return;
                    }
                }
                const double fraction = double(received) / double(expected);
                post([fraction](WhisperManager& self) { self.downloadProgress.set(fraction); });
            };
            const auto response = http.download(request, stop->get_token());
            if (response.status != 200) {
                throw std::runtime_error("The model download failed (HTTP " +
                                         std::to_string(response.status) + ").");
            }
            if (platform::sha1HexOfFile(partial) != pinned)
                throw std::runtime_error("The downloaded " + name +
                                         " model is not the published file (its digest differs); "
                                         "the installed model was kept.");
            std::error_code moveError;
            fs::rename(partial, destination, moveError);
            if (moveError) throw std::runtime_error(moveError.message());
        } catch (const platform::HttpError& error) {
            if (room->shortfall)
                outcome = Failure{*room->shortfall};
            else if (error.kind() == platform::HttpError::Kind::cancelled)
                outcome = Failure{cancelledDownload};
            else
                outcome = Failure{error.what()};
        } catch (const std::exception& error) {
            outcome = Failure{error.what()};
        }
        if (outcome) removeQuietly(partial);
        post([outcome, name, stop, done](WhisperManager& self) {
            if (self.download_ == stop) self.download_.reset();
            if (!outcome) {
                self.refreshDownloadedModels();
                self.downloadProgress.set(1.0);
                self.statusMessage.set("Downloaded " + name);
            } else if (outcome->message == cancelledDownload) {
                self.statusMessage.set("Download cancelled");
            }
            self.isDownloading.set(false);
            done(outcome);
        });
    });
}

std::optional<std::uintmax_t> WhisperManager::availableSpace(const fs::path& folder) {
    std::error_code unknown;
    const auto space = fs::space(folder, unknown);
    if (unknown) return std::nullopt;
    return space.available;
}

void WhisperManager::cancelDownload() {
    if (download_) download_->request_stop();
}

void WhisperManager::loadModel(const std::string& id, Completion done) {
    const fs::path file = modelFile(id);
    std::error_code ignored;
    if (!fs::exists(file, ignored)) return done(failure(WhisperError::Kind::modelNotDownloaded));
    loadFile(file, id, std::move(done));
}

void WhisperManager::loadFile(const fs::path& file, const std::string& id, Completion done) {
    const std::string previousStatus = *statusMessage;
    statusMessage.set("Loading " + id + " model...");
    const auto post = poster();
    d_.loop.async([&backend = d_.backend, post, file, id, previousStatus, done = std::move(done)] {
        auto loaded = backend.load(file);
        std::shared_ptr<platform::WhisperModelInstance> instance;
        if (auto* model = std::get_if<std::unique_ptr<platform::WhisperModelInstance>>(&loaded))
            instance = std::move(*model);
        post([instance, file, id, previousStatus, done](WhisperManager& self) {
            if (!instance) {
                self.statusMessage.set(previousStatus);
                return done(Failure{platform::whisperModelLoadFailure});
            }
            self.whisperInstance_ = instance;
            self.loadedFile_ = file;
            self.isModelLoaded.set(true);
            self.selectedModelID.set(id);
            self.statusMessage.set("Whisper " + id + " ready");
            done(std::nullopt);
        });
    });
}

void WhisperManager::ensureModelReady(Completion done) {
    // A model file the user named is loaded as it is: never downloaded.
    const std::string path =
        speech_settings::storedText(d_.defaults, speech_settings::whisperModelPath).value_or("");
    if (!path.empty()) {
        const fs::path file(path);
        if (*isModelLoaded && whisperInstance_ && loadedFile_ == file) return done(std::nullopt);
        std::error_code ignored;
        if (!fs::is_regular_file(file, ignored))
            return done(Failure{platform::whisperModelLoadFailure});
        return loadFile(file, file.stem().string(), std::move(done));
    }
    const std::string id = Preferences::whisperModelID(
        speech_settings::storedText(d_.defaults, speech_settings::whisperModelSize)
            .value_or(*selectedModelID));
    if (*isModelLoaded && whisperInstance_ && loadedFile_ == modelFile(id))
        return done(std::nullopt);
    selectedModelID.set(id);
    if (isModelDownloaded(id)) return loadModel(id, std::move(done));
    downloadModel(id, [this, id, done = std::move(done)](std::optional<Failure> failed) {
        if (failed) return done(failed);
        loadModel(id, done);
    });
}

void WhisperManager::deleteModel(const std::string& id) {
    removeQuietly(modelFile(id));
    refreshDownloadedModels();
    if (id == *selectedModelID) releaseModel();
}

void WhisperManager::releaseModel() {
    whisperInstance_.reset();
    loadedFile_.clear();
    isModelLoaded.set(false);
    if (!*isTranscribing) statusMessage.set("");
}

// --- capture and transcription ---------------------------------------------------

void WhisperManager::startRecording(Completion done) {
    if (capture_) return done(std::nullopt);
    auto session = std::make_shared<CaptureSession>();
    capture_ = session;
    capture(std::move(session), std::move(done));
}

void WhisperManager::capture(std::shared_ptr<CaptureSession> session, Completion done) {
    const auto post = poster();
    d_.loop.async([&input = d_.input, post, session, done = std::move(done)] {
        auto opened = input.openCapture(session->stop.get_token());
        if (auto* reason = std::get_if<std::string>(&opened)) {
            post([session, reason = *reason, done](WhisperManager& self) {
                if (self.capture_ == session) self.capture_.reset();
                done(Failure{reason});
            });
            return;
        }
        auto device = std::move(std::get<std::unique_ptr<platform::AudioCapture>>(opened));
        const platform::AudioFormat format = device->format();
        // A format nothing can convert ends the capture here: the device is
        // closed rather than read on until the next stop.
        const bool convertible = format.sampleRate > 0 && format.channels > 0;
        post([session, convertible, done](WhisperManager& self) {
            if (self.capture_ != session)
                return done(Failure{WhisperError(WhisperError::Kind::notRecording).what()});
            if (!convertible) {
                self.capture_.reset();
                return done(failure(WhisperError::Kind::audioFormatError));
            }
            self.statusMessage.set("Recording for Whisper...");
            done(std::nullopt);
        });
        if (!convertible) return;
        // The device stays open on this worker until the stop.
        while (!session->stop.stop_requested()) {
            auto buffer = device->read();
            if (std::holds_alternative<std::string>(buffer)) break;
            const auto converted =
                platform::convertForRecognition(std::get<std::vector<float>>(buffer), format);
            if (!converted || converted->empty()) continue;
            std::lock_guard lock(session->lock);
            if (session->stop.stop_requested()) break;
            auto& samples = session->buffer;
            samples.insert(samples.end(), converted->begin(), converted->end());
            if (samples.size() > maxAudioSamples)
                samples.erase(samples.begin(),
                              samples.begin() + std::ptrdiff_t(samples.size() - maxAudioSamples));
        }
    });
}

std::size_t WhisperManager::bufferedSampleCount() const {
    if (!capture_) return 0;
    std::lock_guard lock(capture_->lock);
    return capture_->buffer.size();
}

std::variant<std::vector<float>, WhisperManager::Failure> WhisperManager::stopRecording() {
    if (!capture_) return *failure(WhisperError::Kind::notRecording);
    const auto session = std::exchange(capture_, nullptr);
    std::lock_guard lock(session->lock);
    session->stop.request_stop();
    return std::exchange(session->buffer, {});
}

void WhisperManager::stopAndTranscribe(TextCompletion done) {
    auto stopped = stopRecording();
    if (auto* failed = std::get_if<Failure>(&stopped)) return done(*failed);
    auto& samples = std::get<std::vector<float>>(stopped);
    if (samples.empty()) return done(*failure(WhisperError::Kind::noAudio));
    transcribe(std::move(samples), std::move(done));
}

void WhisperManager::transcribe(std::vector<float> samples, TextCompletion done) {
    if (!whisperInstance_) return done(*failure(WhisperError::Kind::modelNotLoaded));
    isTranscribing.set(true);
    statusMessage.set("Transcribing...");
    const auto post = poster();
    d_.loop.async(
        [post, instance = whisperInstance_, samples = std::move(samples), done = std::move(done)] {
            auto result = instance->transcribe(samples);
            std::variant<std::string, Failure> outcome;
            if (auto* segments = std::get_if<std::vector<platform::WhisperSegment>>(&result))
                outcome = platform::joinWhisperSegments(*segments);
            else
                outcome = Failure{std::get<std::string>(result)};
            post([outcome = std::move(outcome), done](WhisperManager& self) {
                self.isTranscribing.set(false);
                self.statusMessage.set(*self.isModelLoaded ? "Whisper ready" : "");
                done(outcome);
            });
        });
}

}  // namespace qivra::editor
