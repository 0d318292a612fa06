#include "platform/linux/AlsaSoundPlayer.h"

#include <alsa/asoundlib.h>
#include <canberra.h>

#include <memory>
#include <optional>

#include "platform/linux/BundledSounds.h"
#include "platform/sound/SoundFile.h"

namespace qivra::platform {

namespace {

// A tenth of a second of buffering: enough for a busy desktop, short enough
// that feedback still feels immediate.
constexpr unsigned int latencyMicroseconds = 100'000;

// ALSA prints its own complaints to standard error; ours go through status().
void silentErrors(const char*, int, const char*, int, const char*, ...) {}

struct PcmClose {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmClose>;

// Opens the device for playback without waiting for a busy one; the error
// text on failure.
Pcm openPlayback(const std::string& device, std::string& error) {
    static const bool quiet = (snd_lib_error_set_handler(silentErrors), true);
    (void)quiet;
    snd_pcm_t* pcm = nullptr;
    if (const int result =
            snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        result < 0) {
        error = snd_strerror(result);
        return nullptr;
    }
    return Pcm(pcm);
}

std::string unavailableMessage(const std::string& device, const std::string& error) {
    return "No sound device is available to play feedback sounds (\"" + device + "\": " + error +
           ").";
}

constexpr const char* noAnswer = "the sound server did not answer in time";

// The layout of the samples a device is made ready for.
struct SampleFormat {
    unsigned int channels = 0;
    unsigned int rate = 0;
};

// Opens the device, and makes it ready for blocking writes of `format`
// when given, within the answer time; else the error text says why not.
// The device is shared so that the call may outlive its caller.
std::shared_ptr<snd_pcm_t> openInTime(BoundedDeviceCalls& calls, const std::string& device,
                                      std::optional<SampleFormat> format, std::string& error) {
    struct Opened {
        std::shared_ptr<snd_pcm_t> pcm;
        std::string error;
    };
    auto opened = calls.run<Opened>([device, format] {
        Opened out;
        if (Pcm pcm = openPlayback(device, out.error)) out.pcm = std::move(pcm);
        if (out.pcm && format &&
            (snd_pcm_nonblock(out.pcm.get(), 0) < 0 ||
             snd_pcm_set_params(out.pcm.get(), SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                                format->channels, format->rate, 1, latencyMicroseconds) < 0)) {
            out.pcm.reset();
            out.error = "the device does not take the sound";
        }
        return out;
    });
    if (!opened) {
        error = noAnswer;
        return nullptr;
    }
    error = opened->error;
    return opened->pcm;
}

// One libcanberra context for the process, never destroyed: destroying one
// unloads its sound driver while the driver's thread for a sound that has
// just ended may still run there (libcanberra 0.30), which crashes the
// process.
ca_context* themeContext() {
    static ca_context* const context = [] {
        ca_context* made = nullptr;
        return ca_context_create(&made) == CA_SUCCESS ? made : nullptr;
    }();
    return context;
}

void playToEnd(const std::shared_ptr<snd_pcm_t>& pcm, const PcmSample& sample) {
    const snd_pcm_uframes_t frames = sample.frames();
    for (snd_pcm_uframes_t written = 0; written < frames;) {
        snd_pcm_sframes_t result = snd_pcm_writei(
            pcm.get(), sample.samples.data() + written * sample.channels, frames - written);
        if (result < 0) result = snd_pcm_recover(pcm.get(), static_cast<int>(result), 1);
        if (result < 0) return;
        written += static_cast<snd_pcm_uframes_t>(result);
    }
    snd_pcm_drain(pcm.get());
}

}  // namespace

AlsaSoundPlayer::AlsaSoundPlayer(std::string device, std::chrono::milliseconds answerTime)
    : device_(std::move(device)), deviceCalls_(answerTime) {}

AlsaSoundPlayer::~AlsaSoundPlayer() = default;  // the threads join as they go

SeamStatus AlsaSoundPlayer::status() const {
    std::string error;
    if (!openInTime(deviceCalls_, device_, std::nullopt, error))
        return {false, false, unavailableMessage(device_, error)};
    return {true, true, {}};
}

std::optional<PcmSample> AlsaSoundPlayer::bundledSample(std::string_view name) {
    const auto bytes = bundledSound(name);
    if (bytes.empty()) return std::nullopt;
    return decodeWav(bytes);
}

bool AlsaSoundPlayer::play(std::string_view name) {
    if (auto sample = bundledSample(name)) return playSample(std::move(*sample));
    return playThemeSound(name);
}

SoundFileOutcome AlsaSoundPlayer::playFile(const std::string& path) {
    auto decoded = decodedSoundFile(path);
    if (!decoded || decoded->format.channels == 0) return SoundFileOutcome::cannotLoad;
    PcmSample sample{static_cast<std::uint32_t>(decoded->format.sampleRate),
                     static_cast<std::uint16_t>(decoded->format.channels),
                     std::move(decoded->samples)};
    return playSample(std::move(sample)) ? SoundFileOutcome::played : SoundFileOutcome::unavailable;
}

bool AlsaSoundPlayer::playThemeSound(std::string_view name) {
    return deviceCalls_
        .run<bool>([id = std::string(name)] {
            ca_context* context = themeContext();
            return context &&
                   ca_context_play(context, 0, CA_PROP_EVENT_ID, id.c_str(), nullptr) == CA_SUCCESS;
        })
        .value_or(false);
}

bool AlsaSoundPlayer::playSample(PcmSample sample) {
    std::string error;
    // Writes wait for room in the device's buffer from here on.
    std::shared_ptr<snd_pcm_t> pcm =
        openInTime(deviceCalls_, device_, SampleFormat{sample.channels, sample.sampleRate}, error);
    if (!pcm) return false;

    std::lock_guard lock(mutex_);
    std::erase_if(playing_, [](const Playing& sound) { return sound.done->load(); });
    auto done = std::make_shared<std::atomic<bool>>(false);
    playing_.push_back(
        {done, std::jthread([pcm = std::move(pcm), sample = std::move(sample), done] {
             playToEnd(pcm, sample);
             done->store(true);
         })});
    return true;
}

}  // namespace qivra::platform
