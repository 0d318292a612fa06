#include "platform/linux/EspeakSynthesizer.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace qivra::platform {

namespace {

std::mutex& libraryLock() {
    static std::mutex lock;
    return lock;
}

// The library's sample rate while initialised, its failure once it failed,
// 0 before; with the lock held.
int& libraryRate() {
    static int rate = 0;
    return rate;
}

// The library's sample rate, initialised on first use, else its failure;
// with the lock held.
int initialised() {
    int& rate = libraryRate();
    // Chunks of 50 ms: the first audio is ready almost at once.
    if (rate == 0) rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 50, nullptr, 0);
    return rate;
}

// "en-us" as "en-US".
std::string languageTag(const char* code) {
    std::string tag(code);
    const auto dash = tag.find('-');
    if (dash != std::string::npos && tag.size() - dash == 3)
        for (auto i = dash + 1; i < tag.size(); ++i)
            tag[i] = char(std::toupper(static_cast<unsigned char>(tag[i])));
    return tag;
}

struct Delivery {
    const std::function<bool(PcmSamples)>* sink;
    bool ended = false;
};

int onSamples(short* samples, int count, espeak_EVENT* events) {
    auto* delivery = static_cast<Delivery*>(events ? events->user_data : nullptr);
    if (!delivery || delivery->ended) return 1;
    if (samples && count > 0 && !(*delivery->sink)(PcmSamples(samples, std::size_t(count)))) {
        delivery->ended = true;
        return 1;
    }
    return 0;
}

}  // namespace

SeamStatus EspeakSynthesizer::status() const {
    std::lock_guard lock(libraryLock());
    if (initialised() <= 0) return {false, false, "The espeak-ng speech data could not be loaded."};
    return {true, true, {}};
}

AudioFormat EspeakSynthesizer::format() const {
    std::lock_guard lock(libraryLock());
    return {std::max(initialised(), 22050), 1};
}

std::vector<SynthesisVoice> EspeakSynthesizer::voices() {
    std::lock_guard lock(libraryLock());
    std::vector<SynthesisVoice> voices;
    // The voice files are listed from the data folder alone: the phoneme
    // data and the library's audio thread wait for the first utterance.
    static bool located = false;
    if (!located) espeak_ng_InitializePath(nullptr);
    located = true;
    for (const espeak_VOICE** voice = espeak_ListVoices(nullptr); voice && *voice; ++voice) {
        const char* languages = (*voice)->languages;
        // The first language follows a priority byte.
        const char* language = languages && *languages ? languages + 1 : "";
        voices.push_back({(*voice)->name ? (*voice)->name : "",
                          (*voice)->identifier ? (*voice)->identifier : "", languageTag(language),
                          1});
    }
    return voices;
}

std::optional<std::string> EspeakSynthesizer::synthesize(
    const SynthesisRequest& request, const std::function<bool(PcmSamples)>& sink) {
    std::lock_guard lock(libraryLock());
    if (initialised() <= 0) return "The espeak-ng speech data could not be loaded.";
    const bool voiceSet = !request.voiceIdentifier.empty() &&
                          espeak_ng_SetVoiceByFile(request.voiceIdentifier.c_str()) == ENS_OK;
    if (!voiceSet && espeak_SetVoiceByName("en-us") != EE_OK)
        return "espeak-ng has no voice to speak with.";
    espeak_SetParameter(
        espeakRATE,
        std::clamp(request.wordsPerMinute, minimumWordsPerMinute, maximumWordsPerMinute), 0);
    espeak_SetSynthCallback(onSamples);
    Delivery delivery{&sink};
    const espeak_ERROR result =
        espeak_Synth(request.text.c_str(), request.text.size() + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &delivery);
    if (result != EE_OK && !delivery.ended) return "espeak-ng could not say the text.";
    return std::nullopt;
}

void EspeakSynthesizer::releaseModels() {
    std::lock_guard lock(libraryLock());
    if (libraryRate() <= 0) return;
    espeak_Terminate();
    libraryRate() = 0;
}

}  // namespace qivra::platform
