// Reads the input as a reply of each transcription service. Each reader
// either gives a transcript or throws the JSON reader's or the speech
// service's error; nothing may crash, and a transcript never grows.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/speech/CloudSpeechBodies.h"
#include "editor/speech/CloudSpeechError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qivra::editor;
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (auto* reader : {&readOpenAITranscript, &readMetaTranscript, &readGeminiTranscript}) {
        try {
            if (reader(body).size() > body.size()) std::abort();
        } catch (const nlohmann::json::exception&) {
        } catch (const CloudSpeechError&) {
        }
    }
    return 0;
}
