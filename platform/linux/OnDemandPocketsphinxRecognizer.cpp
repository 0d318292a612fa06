#include "platform/linux/OnDemandPocketsphinxRecognizer.h"

#include <exception>

namespace qivra::platform {

namespace {

// A recognition whose recognizer could not be made: it has reported why and
// hears nothing more.
class EndedRecognition final : public RecognitionTask {
public:
    void append(std::span<const float>, const AudioFormat&) override {}
    void finish() override {}
    void cancel() override {}
};

}  // namespace

bool OnDemandPocketsphinxRecognizer::supports(const std::string& language) {
    return pocketsphinxSupports(language);
}

bool OnDemandPocketsphinxRecognizer::isAvailable(const std::string& language) {
    return unavailableReason(language).empty();
}

std::string OnDemandPocketsphinxRecognizer::unavailableReason(const std::string& language) {
    return pocketsphinxUnavailableReason(modelFolder_, language);
}

bool OnDemandPocketsphinxRecognizer::recognizesOnDevice(const std::string& language) {
    return supports(language);
}

std::unique_ptr<RecognitionTask> OnDemandPocketsphinxRecognizer::start(
    const std::string& language, std::function<void(const RecognitionEvent&)> onEvent) {
    return startWithHints(language, {}, std::move(onEvent));
}

std::unique_ptr<RecognitionTask> OnDemandPocketsphinxRecognizer::startWithHints(
    const std::string& language, const RecognitionHints& hints,
    std::function<void(const RecognitionEvent&)> onEvent) {
    SpeechRecognizer* recognizer = nullptr;
    try {
        recognizer = &recognizer_.get();
    } catch (const std::exception& error) {
        onEvent({std::nullopt, false, std::string(error.what())});
        return std::make_unique<EndedRecognition>();
    }
    return recognizer->startWithHints(language, hints, std::move(onEvent));
}

void OnDemandPocketsphinxRecognizer::releaseIdleModels() {
    if (SpeechRecognizer* recognizer = recognizer_.ifMade()) recognizer->releaseIdleModels();
}

}  // namespace qivra::platform
