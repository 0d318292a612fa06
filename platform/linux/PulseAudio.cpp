#include "platform/linux/PulseAudio.h"

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace qivra::platform {

namespace {

constexpr auto answerLimit = std::chrono::seconds(3);

// One synchronous conversation with the server: each operation runs the
// client's own loop until its answer is in (or the server stops answering).
class PulseSession {
public:
    PulseSession() : loop_(pa_mainloop_new()) {
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "Qivra Pro");
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return;
        waitFor([this] {
            const auto state = pa_context_get_state(context_);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
    }
    ~PulseSession() {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        pa_mainloop_free(loop_);
    }
    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    bool connected() const { return pa_context_get_state(context_) == PA_CONTEXT_READY; }
    pa_context* context() const { return context_; }

    // Runs `operation` (nullptr counts as failed) to its end.
    bool run(pa_operation* operation) {
        if (!operation) return false;
        const bool done =
            waitFor([&] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
        pa_operation_unref(operation);
        return done && connected();
    }
    std::string lastError() const { return pa_strerror(pa_context_errno(context_)); }

private:
    bool waitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + answerLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (pa_mainloop_prepare(loop_, 100 * 1000) < 0 || pa_mainloop_poll(loop_) < 0 ||
                pa_mainloop_dispatch(loop_) < 0)
                return false;
        }
        return true;
    }

    pa_mainloop* loop_;
    pa_context* context_;
};

struct Listing {
    AudioDeviceList list;
    std::string defaultSink, defaultSource;
};

void onServer(pa_context*, const pa_server_info* info, void* data) {
    auto& listing = *static_cast<Listing*>(data);
    if (info->default_sink_name) listing.defaultSink = info->default_sink_name;
    if (info->default_source_name) listing.defaultSource = info->default_source_name;
}

void onSink(pa_context*, const pa_sink_info* info, int end, void* data) {
    if (end || !info) return;
    auto& listing = *static_cast<Listing*>(data);
    listing.list.devices.push_back({info->index, info->name,
                                    info->description ? info->description : info->name, 0,
                                    int(info->channel_map.channels)});
    if (listing.defaultSink == info->name) listing.list.defaultOutput = info->index;
}

void onSource(pa_context*, const pa_source_info* info, int end, void* data) {
    if (end || !info || info->monitor_of_sink != PA_INVALID_INDEX) return;
    auto& listing = *static_cast<Listing*>(data);
    listing.list.devices.push_back({info->index, info->name,
                                    info->description ? info->description : info->name,
                                    int(info->channel_map.channels), 0});
    if (listing.defaultSource == info->name) listing.list.defaultInput = info->index;
}

void onSuccess(pa_context*, int success, void* data) {
    *static_cast<int*>(data) = success;
}

std::variant<AudioDeviceList, std::string> listDevices() {
    PulseSession session;
    if (!session.connected()) return std::string(noSoundServerMessage);
    Listing listing;
    if (!session.run(pa_context_get_server_info(session.context(), onServer, &listing)) ||
        !session.run(pa_context_get_sink_info_list(session.context(), onSink, &listing)) ||
        !session.run(pa_context_get_source_info_list(session.context(), onSource, &listing)))
        return "The sound server did not list its devices: " + session.lastError();
    return listing.list;
}

std::optional<std::string> setDefault(std::uint32_t id, bool input) {
    PulseSession session;
    if (!session.connected()) return noSoundServerMessage;
    Listing listing;
    const bool listed = input ? session.run(pa_context_get_source_info_by_index(
                                    session.context(), id, onSource, &listing))
                              : session.run(pa_context_get_sink_info_by_index(session.context(), id,
                                                                              onSink, &listing));
    if (!listed || listing.list.devices.empty()) return "No such device.";
    const std::string name = listing.list.devices.front().uid;
    int success = 0;
    pa_operation* operation =
        input ? pa_context_set_default_source(session.context(), name.c_str(), onSuccess, &success)
              : pa_context_set_default_sink(session.context(), name.c_str(), onSuccess, &success);
    if (!session.run(operation) || !success) return session.lastError();
    return std::nullopt;
}

SeamStatus serverStatus() {
    PulseSession session;
    if (!session.connected()) return {false, false, noSoundServerMessage};
    return {true, true, {}};
}

std::string simpleError(int error) {
    if (error == PA_ERR_CONNECTIONREFUSED || error == PA_ERR_ACCESS) return noSoundServerMessage;
    return pa_strerror(error);
}

class PulsePlayback final : public AudioPlayback {
public:
    PulsePlayback(pa_simple* stream, AudioFormat format, std::stop_token stop)
        : stream_(stream), format_(format), stop_(std::move(stop)) {}
    ~PulsePlayback() override {
        if (stop_.stop_requested()) pa_simple_flush(stream_, nullptr);
        pa_simple_free(stream_);
    }
    std::optional<std::string> write(PcmSamples samples) override {
        // Small pieces, so a stop is heard within a piece and the buffer.
        const std::size_t piece = std::size_t(format_.sampleRate / 50) * format_.channels;
        for (std::size_t at = 0; at < samples.size(); at += piece) {
            if (stop_.stop_requested()) return "Playback stopped.";
            const std::size_t size = std::min(piece, samples.size() - at);
            int error = 0;
            if (pa_simple_write(stream_, samples.data() + at, size * sizeof(std::int16_t), &error) <
                0)
                return simpleError(error);
        }
        return std::nullopt;
    }
    std::optional<std::string> drain() override {
        if (stop_.stop_requested()) return "Playback stopped.";
        int error = 0;
        if (pa_simple_drain(stream_, &error) < 0) return simpleError(error);
        return std::nullopt;
    }

private:
    pa_simple* stream_;
    AudioFormat format_;
    std::stop_token stop_;
};

class PulseCapture final : public AudioCapture {
public:
    PulseCapture(pa_simple* stream, AudioFormat format, std::stop_token stop)
        : stream_(stream), format_(format), stop_(std::move(stop)) {}
    ~PulseCapture() override { pa_simple_free(stream_); }
    AudioFormat format() const override { return format_; }
    std::variant<std::vector<float>, std::string> read() override {
        if (stop_.stop_requested()) return std::string("Recording stopped.");
        std::vector<float> buffer(std::size_t(framesPerBuffer) * format_.channels);
        int error = 0;
        if (pa_simple_read(stream_, buffer.data(), buffer.size() * sizeof(float), &error) < 0)
            return simpleError(error);
        return buffer;
    }

private:
    pa_simple* stream_;
    AudioFormat format_;
    std::stop_token stop_;
};

void onDefaultSource(pa_context*, const pa_source_info* info, int end, void* data) {
    if (end || !info) return;
    const auto& spec = info->sample_spec;
    *static_cast<AudioFormat*>(data) = {int(spec.rate), int(spec.channels)};
}

void onServerSource(pa_context*, const pa_server_info* info, void* data) {
    if (info->default_source_name) *static_cast<std::string*>(data) = info->default_source_name;
}

}  // namespace

SeamStatus PulseAudioDevices::status() const {
    return serverStatus();
}
std::variant<AudioDeviceList, std::string> PulseAudioDevices::list() {
    return listDevices();
}
std::optional<std::string> PulseAudioDevices::setDefaultInput(std::uint32_t id) {
    return setDefault(id, true);
}
std::optional<std::string> PulseAudioDevices::setDefaultOutput(std::uint32_t id) {
    return setDefault(id, false);
}

SeamStatus PulseAudioOutput::status() const {
    return serverStatus();
}

std::variant<std::unique_ptr<AudioPlayback>, std::string> PulseAudioOutput::openPlayback(
    const AudioFormat& format, std::stop_token stop) {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, std::uint32_t(format.sampleRate),
                              std::uint8_t(format.channels)};
    // A tenth of a second queued at the server: stops are heard at once.
    pa_buffer_attr attributes;
    attributes.maxlength = std::uint32_t(-1);
    attributes.tlength = std::uint32_t(pa_usec_to_bytes(100 * 1000, &spec));
    attributes.prebuf = std::uint32_t(-1);
    attributes.minreq = std::uint32_t(-1);
    attributes.fragsize = std::uint32_t(-1);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "Qivra Pro", PA_STREAM_PLAYBACK, nullptr, "Speech",
                                      &spec, nullptr, &attributes, &error);
    if (!stream) return simpleError(error);
    return std::make_unique<PulsePlayback>(stream, format, std::move(stop));
}

SeamStatus PulseAudioInput::status() const {
    return serverStatus();
}

std::variant<std::unique_ptr<AudioCapture>, std::string> PulseAudioInput::openCapture(
    std::stop_token stop) {
    AudioFormat format{48000, 1};
    {
        PulseSession session;
        if (!session.connected()) return std::string(noSoundServerMessage);
        std::string source;
        session.run(pa_context_get_server_info(session.context(), onServerSource, &source));
        if (!source.empty())
            session.run(pa_context_get_source_info_by_name(session.context(), source.c_str(),
                                                           onDefaultSource, &format));
    }
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, std::uint32_t(format.sampleRate),
                              std::uint8_t(format.channels)};
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "Qivra Pro", PA_STREAM_RECORD, nullptr, "Microphone",
                                      &spec, nullptr, nullptr, &error);
    if (!stream) return simpleError(error);
    return std::make_unique<PulseCapture>(stream, format, std::move(stop));
}

}  // namespace qivra::platform
