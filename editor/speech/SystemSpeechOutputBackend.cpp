#include "editor/speech/SystemSpeechOutputBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/text/CaseInsensitive.h"

namespace qivra::editor {

SystemSpeechOutputBackend::SystemSpeechOutputBackend(platform::SpeechSynthesizer& synthesizer,
                                                     platform::AudioOutput& output,
                                                     platform::MainQueue& mainQueue,
                                                     platform::BackgroundQueue& workers)
    : synthesizer_(synthesizer),
      output_(output),
      worker_(workers),
      utterances_(mainQueue, [](SpeechCallbacks ended, const std::string& message) {
          if (ended.onFailure) ended.onFailure(message);
      }) {}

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
    auto ticket = utterances_.begin(std::move(callbacks));
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // The synthesizer's range: callers pass stored and plugin rates through.
    const int wordsPerMinute = std::clamp(rate, 80, 400);
    worker_.async([this, ticket, text, voice, wordsPerMinute, clamped] {
        produce(ticket, text, voice, wordsPerMinute, clamped);
    });
}

void SystemSpeechOutputBackend::stop() {
    utterances_.stop();
}

void SystemSpeechOutputBackend::produce(const UtteranceTracker::Ticket& ticket,
                                        const std::string& text, const std::string& voice, int rate,
                                        float volume) {
    const std::stop_token stop = ticket.stop();
    if (stop.stop_requested()) return;
    const auto chosen = resolveVoice(synthesizer_.voices(), voice);
    auto opened = output_.openPlayback(synthesizer_.format(), stop);
    if (auto* reason = std::get_if<std::string>(&opened))
        return ticket.report(Report::failed, *reason);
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
            ticket.report(Report::started);
        }
        playbackError = playback.write(scaled);
        return !playbackError;
    });
    if (stop.stop_requested()) return;
    if (synthesisError) return ticket.report(Report::failed, *synthesisError);
    if (!playbackError) playbackError = playback.drain();
    if (playbackError) return ticket.report(Report::failed, *playbackError);
    ticket.report(Report::finished);
}

}  // namespace qivra::editor
