#include "platform/linux/WhisperCppBackend.h"

#include <sched.h>
#include <whisper.h>

#include <algorithm>

#include "platform/speech/WhisperModelHeader.h"

namespace qivra::platform {

namespace {

// The cores this process may run on (its affinity mask), at least one.
// More whisper threads than that only wait for each other: ggml's threads
// spin at every step until the slowest has finished.
int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(CPU_COUNT(&set), 1);
}

struct ContextDeleter {
    void operator()(whisper_context* context) const { whisper_free(context); }
};

class WhisperCppInstance final : public WhisperModelInstance {
public:
    explicit WhisperCppInstance(whisper_context* context) : context_(context) {}

    std::variant<std::vector<WhisperSegment>, std::string> transcribe(
        std::span<const float> samples) override {
        whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
        params.language = "auto";
        params.n_threads = std::min(usableCores(), 4);
        params.print_progress = false;
        params.print_realtime = false;
        params.print_timestamps = false;
        params.print_special = false;
        // whisper_full resets the decoder state of the context on every call.
        if (whisper_full(context_.get(), params, samples.data(),
                         static_cast<int>(samples.size())) != 0)
            return std::string("Whisper could not transcribe the audio.");
        std::vector<WhisperSegment> segments;
        const int count = whisper_full_n_segments(context_.get());
        for (int i = 0; i < count; ++i) {
            const char* text = whisper_full_get_segment_text(context_.get(), i);
            segments.push_back({whisper_full_get_segment_t0(context_.get(), i) * 10,
                                whisper_full_get_segment_t1(context_.get(), i) * 10,
                                text ? text : ""});
        }
        return segments;
    }

private:
    std::unique_ptr<whisper_context, ContextDeleter> context_;
};

}  // namespace

WhisperCppBackend::WhisperCppBackend() {
    // whisper.cpp and ggml report every tensor on stderr; the product's
    // outcome texts say what matters.
    whisper_log_set([](ggml_log_level, const char*, void*) {}, nullptr);
}

std::variant<std::unique_ptr<WhisperModelInstance>, std::string> WhisperCppBackend::load(
    const std::filesystem::path& modelFile) {
    if (!checkWhisperModelFile(modelFile)) return std::string(whisperModelLoadFailure);
    whisper_context_params params = whisper_context_default_params();
    params.use_gpu = false;
    whisper_context* context = whisper_init_from_file_with_params(modelFile.c_str(), params);
    if (context == nullptr) return std::string(whisperModelLoadFailure);
    return std::make_unique<WhisperCppInstance>(context);
}

}  // namespace qivra::platform
