#include "editor/speech/CloudTTSPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDecoding.h"

namespace qivra::editor {

CloudTTSPlayer::CloudTTSPlayer(Dependencies dependencies)
    : d_(std::move(dependencies)),
      utterances_(d_.mainQueue, [addSystemMessage = d_.addSystemMessage](
                                    SpeechCallbacks ended, const std::string& message) {
          if (ended.onFinish) ended.onFinish(true);
          if (addSystemMessage) addSystemMessage(failurePrefix + message);
      }) {}

void CloudTTSPlayer::speak(const std::string& text, const std::string& voice, int, float volume,
                           SpeechCallbacks callbacks) {
    auto ticket = utterances_.begin(std::move(callbacks));
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    worker_.async([this, ticket, text, voice, clamped] { produce(ticket, text, voice, clamped); });
}

void CloudTTSPlayer::stop() {
    utterances_.stop();
}

void CloudTTSPlayer::produce(const UtteranceTracker::Ticket& ticket, const std::string& text,
                             const std::string& voice, float volume) {
    const std::stop_token stop = ticket.stop();
    if (stop.stop_requested()) return;
    std::string bytes;
    try {
        if (!d_.services) throw CloudSpeechError::notSupported();
        bytes = synthesizeCloudSpeech(*d_.services, text, voice, stop);
    } catch (const std::exception& error) {
        if (!stop.stop_requested()) ticket.report(Report::failed, error.what());
        return;
    }
    if (stop.stop_requested()) return;
    auto decoded =
        platform::decodeAudio({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (auto* reason = std::get_if<std::string>(&decoded))
        return ticket.report(Report::failed, *reason);
    auto& audio = std::get<platform::DecodedAudio>(decoded);
    for (auto& sample : audio.samples)
        sample = std::int16_t(std::lround(sample * volume));

    auto opened = d_.output.openPlayback(audio.format, stop);
    if (auto* reason = std::get_if<std::string>(&opened))
        return ticket.report(Report::failed, *reason);
    auto& playback = *std::get<std::unique_ptr<platform::AudioPlayback>>(opened);
    ticket.report(Report::started);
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
    if (error) return ticket.report(Report::failed, *error);
    ticket.report(Report::finished);
}

}  // namespace qivra::editor
