#pragma once

#include <filesystem>

#include "platform/linux/PocketsphinxModel.h"
#include "platform/ondemand/OnDemand.h"
#include "platform/speech/SpeechRecognizer.h"

namespace qivra::platform {

// The pocketsphinx recognizer made when the first recognition starts, so
// that pocketsphinx and its numeric libraries (LAPACK, BLAS, gfortran) stay
// unmapped until someone listens. Whether it can recognize is answered from
// the model files alone. A recognizer that cannot be made ends that
// recognition with the reason. Any thread, as SpeechRecognizer.
class OnDemandPocketsphinxRecognizer final : public SpeechRecognizer {
public:
    explicit OnDemandPocketsphinxRecognizer(
        OnDemand<SpeechRecognizer>::Make make,
        std::filesystem::path modelFolder = pocketsphinxModelFolder)
        : recognizer_(std::move(make)), modelFolder_(std::move(modelFolder)) {}

    bool supports(const std::string& language) override;
    bool isAvailable(const std::string& language) override;
    std::string unavailableReason(const std::string& language) override;
    bool recognizesOnDevice(const std::string& language) override;
    std::chrono::seconds finalResultGrace() override { return pocketsphinxFinalResultGrace; }
    std::unique_ptr<RecognitionTask> start(
        const std::string& language, std::function<void(const RecognitionEvent&)> onEvent) override;
    std::unique_ptr<RecognitionTask> startWithHints(
        const std::string& language, const RecognitionHints& hints,
        std::function<void(const RecognitionEvent&)> onEvent) override;
    void releaseIdleModels() override;

private:
    OnDemand<SpeechRecognizer> recognizer_;
    std::filesystem::path modelFolder_;
};

}  // namespace qivra::platform
