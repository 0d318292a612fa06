#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/linux/PocketsphinxModel.h"
#include "platform/speech/SpeechRecognizer.h"

struct ps_decoder_s;

namespace qivra::platform {

// On-device streaming recognition for "en-US" with pocketsphinx and
// Debian's pocketsphinx-en-us model: partial results while audio arrives,
// a final one when it ends. Spotting (a wake listener) starts afresh after
// each pause and reports the keyphrase heard in the phrase, if any, and
// nothing else (see PocketsphinxKeyphrases.h); keyphrases with a word the
// dictionary lacks cannot be spotted, and with none left it reports what
// each phrase became for the caller to match. The product's name is added
// to the dictionary with its pronunciation.
//
// Each task decodes on a thread of its own, so appending audio never waits
// for the decoder; loaded decoders are kept for later tasks until released. Any thread.
class PocketsphinxRecognizer final : public SpeechRecognizer {
public:
    explicit PocketsphinxRecognizer(std::filesystem::path modelFolder = pocketsphinxModelFolder);
    ~PocketsphinxRecognizer() override;
    PocketsphinxRecognizer(const PocketsphinxRecognizer&) = delete;
    PocketsphinxRecognizer& operator=(const PocketsphinxRecognizer&) = delete;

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
    // Frees the decoders kept between tasks.
    void releaseIdleModels() override;

    // The decoders, shared with the tasks that borrow them.
    class Pool;

private:
    class Task;
    std::filesystem::path modelFolder_;
    std::shared_ptr<Pool> pool_;
};

}  // namespace qivra::platform
