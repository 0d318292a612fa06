#include "editor/speech/CloudTTSPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDecoding.h"

namespace qivra::editor {

CloudTTSPlayer::CloudTTSPlayer(Dependencies dependencies) : d_(std::move(dependencies)) {
    state_->addSystemMessage = d_.addSystemMessage;
}

CloudTTSPlayer::~CloudTTSPlayer() {
    if (state_->inFlight) state_->inFlight->stop.request_stop();
}

void CloudTTSPlayer::speak(const std::string& text, const std::string& voice, int, float volume,
                           SpeechCallbacks callbacks) {
    stop();
    Utterance utterance{++state_->lastID, {}, std::move(callbacks)};
    const std::uint64_t id = utterance.id;
    const std::stop_token stop = utterance.stop.get_token();
    state_->inFlight = std::move(utterance);
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    worker_.async(
        [this, id, stop, text, voice, clamped] { produce(id, stop, text, voice, clamped); });
}

void CloudTTSPlayer::stop() {
    if (!state_->inFlight) return;
    Utterance stopped = std::move(*state_->inFlight);
    state_->inFlight.reset();
    stopped.stop.request_stop();
    if (stopped.callbacks.onFinish) stopped.callbacks.onFinish(true);
}

void CloudTTSPlayer::deliver(const std::weak_ptr<State>& weak, std::uint64_t id, Report report,
                             const std::string& message) {
    const auto state = weak.lock();
    if (!state || !state->inFlight || state->inFlight->id != id) return;
    SpeechCallbacks& callbacks = state->inFlight->callbacks;
    if (report == Report::started) {
        if (auto start = std::exchange(callbacks.onStart, nullptr)) start();
        return;
    }
    SpeechCallbacks ended = std::move(callbacks);
    state->inFlight.reset();
    if (ended.onFinish) ended.onFinish(report == Report::failed);
    if (report == Report::failed && state->addSystemMessage)
        state->addSystemMessage(failurePrefix + message);
}

void CloudTTSPlayer::produce(std::uint64_t id, std::stop_token stop, const std::string& text,
                             const std::string& voice, float volume) {
    const std::weak_ptr<State> weak = state_;
    const auto report = [&](Report kind, std::string message = {}) {
        d_.mainQueue.post([weak, id, kind, message] { deliver(weak, id, kind, message); });
    };
    if (stop.stop_requested()) return;
    std::string bytes;
    try {
        if (!d_.services) throw CloudSpeechError::notSupported();
        bytes = synthesizeCloudSpeech(*d_.services, text, voice, stop);
    } catch (const std::exception& error) {
        if (!stop.stop_requested()) report(Report::failed, error.what());
        return;
    }
    if (stop.stop_requested()) return;
    auto decoded =
        platform::decodeAudio({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (auto* reason = std::get_if<std::string>(&decoded)) return report(Report::failed, *reason);
    auto& audio = std::get<platform::DecodedAudio>(decoded);
    for (auto& sample : audio.samples)
        sample = std::int16_t(std::lround(sample * volume));

    auto opened = d_.output.openPlayback(audio.format, stop);
    if (auto* reason = std::get_if<std::string>(&opened)) return report(Report::failed, *reason);
    auto& playback = *std::get<std::unique_ptr<platform::AudioPlayback>>(opened);
    report(Report::started);
    // Written in slices so a stop lands between them.
    const std::size_t slice = std::size_t(audio.format.sampleRate / 10) * audio.format.channels;
    std::optional<std::string> error;
    for (std::size_t at = 0; at < audio.samples.size() && !error && !stop.stop_requested();
         at += slice) {
        const std::size_t n = std::min(slice, audio.samples.size() - at);
        error = playback.write({audio.samples.data() + at, n});
    }
    if (stop.stop_requested()) return;
    if (!error) error = playback.drain();
    if (error) return report(Report::failed, *error);
    report(Report::finished);
}

}  // namespace qivra::editor
