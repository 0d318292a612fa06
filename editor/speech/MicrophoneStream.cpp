#include "editor/speech/MicrophoneStream.h"

#include <cmath>

#include "platform/audio/CaptureConversion.h"

namespace qivra::editor {

float peakLevel(std::span<const float> interleaved, int channels) {
    if (channels <= 0) return 0;
    float peak = 0;
    for (std::size_t i = 0; i < interleaved.size(); i += std::size_t(channels))
        peak = std::max(peak, std::fabs(interleaved[i]));
    return peak;
}

std::shared_ptr<MicrophoneStream> MicrophoneStream::open(platform::AudioInput& input,
                                                         platform::BackgroundQueue& workers,
                                                         Handlers handlers) {
    std::shared_ptr<MicrophoneStream> stream(new MicrophoneStream);
    // The worker holds the stop token and the end mark only: the stream may
    // end first.
    workers.async([&input, stop = stream->stop_.get_token(), ended = stream->ended_,
                   handlers = std::move(handlers)] {
        struct EndMark {
            std::atomic<bool>& ended;
            ~EndMark() { ended = true; }
        } mark{*ended};
        auto opened = input.openCapture(stop);
        if (auto* reason = std::get_if<std::string>(&opened)) {
            handlers.opened(*reason);
            return;
        }
        const auto device = std::move(std::get<std::unique_ptr<platform::AudioCapture>>(opened));
        const platform::AudioFormat format = device->format();
        handlers.opened(std::nullopt);
        while (!stop.stop_requested()) {
            auto buffer = device->read();
            if (!std::holds_alternative<std::vector<float>>(buffer) || stop.stop_requested()) break;
            const auto& samples = std::get<std::vector<float>>(buffer);
            const auto converted = platform::convertForRecognition(samples, format);
            handlers.buffer(
                peakLevel(samples, format.channels),
                converted ? std::span<const float>(*converted) : std::span<const float>());
        }
    });
    return stream;
}

}  // namespace qivra::editor
