#include "editor/speech/SystemSpeechOutputBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/text/CaseInsensitive.h"

namespace qivra::editor {

SystemSpeechOutputBackend::SystemSpeechOutputBackend(platform::SpeechSynthesizer& synthesizer,
                                                     platform::AudioOutput& output,
                                                     platform::MainQueue& mainQueue,
                                                     platform::BackgroundQueue& workers)
    : synthesizer_(synthesizer), output_(output), mainQueue_(mainQueue), worker_(workers) {}

SystemSpeechOutputBackend::~SystemSpeechOutputBackend() {
    if (state_->inFlight) state_->inFlight->stop.request_stop();
}

std::optional<platform::SynthesisVoice> SystemSpeechOutputBackend::resolveVoice(
    const std::vector<platform::SynthesisVoice>& voices, const std::string& text) {
    const platform::SynthesisVoice* choice = nullptr;
    for (const auto& voice : voices) {
        if (voice.name != text) continue;
        if (!choice || (voice.quality == 3 && choice->quality != 3) ||
            (voice.quality == 2 && choice->quality < 2))
            choice = &voice;
    }
    if (choice) return *choice;
    for (const auto& voice : voices)
        if (voice.identifier == text) return voice;
    for (const auto& voice : voices)
        if (platform::equalsIgnoringCase(voice.language, "en-US")) return voice;
    return std::nullopt;
}

void SystemSpeechOutputBackend::speak(const std::string& text, const std::string& voice, int rate,
                                      float volume, SpeechCallbacks callbacks) {
    stop();
    // Callbacks of an utterance that already ended are let go uncalled.
    Utterance utterance{++state_->lastID, {}, std::move(callbacks)};
    const std::uint64_t id = utterance.id;
    const std::stop_token stop = utterance.stop.get_token();
    state_->inFlight = std::move(utterance);
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    worker_.async([this, id, stop, text, voice, rate, clamped] {
        produce(id, stop, text, voice, rate, clamped);
    });
}

void SystemSpeechOutputBackend::stop() {
    if (!state_->inFlight) return;
    Utterance stopped = std::move(*state_->inFlight);
    state_->inFlight.reset();
    stopped.stop.request_stop();
    if (stopped.callbacks.onFinish) stopped.callbacks.onFinish(true);
}

void SystemSpeechOutputBackend::deliver(const std::weak_ptr<State>& weak, std::uint64_t id,
                                        Report report, const std::string& message) {
    const auto state = weak.lock();
    // A report of an utterance that was stopped or replaced is stale.
    if (!state || !state->inFlight || state->inFlight->id != id) return;
    SpeechCallbacks& callbacks = state->inFlight->callbacks;
    if (report == Report::started) {
        if (auto start = std::exchange(callbacks.onStart, nullptr)) start();
        return;
    }
    SpeechCallbacks ended = std::move(callbacks);
    state->inFlight.reset();
    if (report == Report::failed && ended.onFailure)
        ended.onFailure(message);
    else if (report == Report::finished && ended.onFinish)
        ended.onFinish(false);
}

void SystemSpeechOutputBackend::produce(std::uint64_t id, std::stop_token stop,
                                        const std::string& text, const std::string& voice, int rate,
                                        float volume) {
    const std::weak_ptr<State> weak = state_;
    const auto report = [&](Report kind, std::string message = {}) {
        mainQueue_.post([weak, id, kind, message] { deliver(weak, id, kind, message); });
    };
    if (stop.stop_requested()) return;
    const auto chosen = resolveVoice(synthesizer_.voices(), voice);
    auto opened = output_.openPlayback(synthesizer_.format(), stop);
    if (auto* reason = std::get_if<std::string>(&opened)) return report(Report::failed, *reason);
    auto& playback = *std::get<std::unique_ptr<platform::AudioPlayback>>(opened);

    std::optional<std::string> playbackError;
    bool started = false;
    std::vector<std::int16_t> scaled;
    const platform::SynthesisRequest request{text, chosen ? chosen->identifier : std::string(),
                                             rate};
    const auto synthesisError = synthesizer_.synthesize(request, [&](platform::PcmSamples samples) {
        if (stop.stop_requested()) return false;
        scaled.assign(samples.begin(), samples.end());
        for (auto& sample : scaled)
            sample = std::int16_t(std::lround(sample * volume));
        if (!started) {
            started = true;
            report(Report::started);
        }
        playbackError = playback.write(scaled);
        return !playbackError;
    });
    if (stop.stop_requested()) return;
    if (synthesisError) return report(Report::failed, *synthesisError);
    if (!playbackError) playbackError = playback.drain();
    if (playbackError) return report(Report::failed, *playbackError);
    report(Report::finished);
}

}  // namespace qivra::editor
