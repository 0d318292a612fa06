#include "platform/sim/SimSpeechSynthesizer.h"

#include <algorithm>
#include <sstream>

namespace qivra::platform {

SeamStatus SimSpeechSynthesizer::status() const {
    return {true, true, {}};
}

std::vector<SynthesisVoice> SimSpeechSynthesizer::voices() {
    std::lock_guard lock(mutex_);
    holdsModel_ = true;
    return voices_;
}

std::optional<std::string> SimSpeechSynthesizer::synthesize(
    const SynthesisRequest& request, const std::function<bool(PcmSamples)>& sink) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        holdsModel_ = true;
        if (failure_) return failure_;
    }
    std::istringstream words(request.text);
    std::size_t count = 0;
    for (std::string word; words >> word;)
        ++count;
    const int rate =
        std::clamp(request.wordsPerMinute, minimumWordsPerMinute, maximumWordsPerMinute);
    std::size_t remaining = count * std::size_t(format().sampleRate) * 60 / std::size_t(rate);
    const std::vector<std::int16_t> stretch(1024, amplitude);
    while (remaining > 0) {
        const std::size_t size = std::min(remaining, stretch.size());
        if (!sink(PcmSamples(stretch.data(), size))) break;
        remaining -= size;
    }
    return std::nullopt;
}

void SimSpeechSynthesizer::setVoices(std::vector<SynthesisVoice> voices) {
    std::lock_guard lock(mutex_);
    voices_ = std::move(voices);
}

std::vector<SynthesisRequest> SimSpeechSynthesizer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void SimSpeechSynthesizer::fail(std::optional<std::string> reason) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(reason);
}

void SimSpeechSynthesizer::releaseModels() {
    std::lock_guard lock(mutex_);
    holdsModel_ = false;
}

bool SimSpeechSynthesizer::holdsModel() const {
    std::lock_guard lock(mutex_);
    return holdsModel_;
}

}  // namespace qivra::platform
