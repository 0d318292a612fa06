#include "platform/sim/SimWhisperBackend.h"

#include <utility>

namespace qivra::platform {

class SimWhisperBackend::Instance final : public WhisperModelInstance {
public:
    explicit Instance(SimWhisperBackend& owner) : owner_(owner) {}

    std::variant<std::vector<WhisperSegment>, std::string> transcribe(
        std::span<const float> samples) override {
        std::lock_guard lock(owner_.mutex_);
        owner_.transcribed_.emplace_back(samples.begin(), samples.end());
        if (auto failure = std::exchange(owner_.transcriptionFailure_, std::nullopt))
            return *failure;
        return owner_.segments_;
    }

private:
    SimWhisperBackend& owner_;
};

std::variant<std::unique_ptr<WhisperModelInstance>, std::string> SimWhisperBackend::load(
    const std::filesystem::path& modelFile) {
    std::lock_guard lock(mutex_);
    if (auto failure = std::exchange(loadFailure_, std::nullopt)) return *failure;
    loaded_.push_back(modelFile);
    return std::make_unique<Instance>(*this);
}

void SimWhisperBackend::setSegments(std::vector<WhisperSegment> segments) {
    std::lock_guard lock(mutex_);
    segments_ = std::move(segments);
}

void SimWhisperBackend::failNextLoad(std::string reason) {
    std::lock_guard lock(mutex_);
    loadFailure_ = std::move(reason);
}

void SimWhisperBackend::failNextTranscription(std::string reason) {
    std::lock_guard lock(mutex_);
    transcriptionFailure_ = std::move(reason);
}

std::vector<std::filesystem::path> SimWhisperBackend::loadedFiles() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

std::vector<std::vector<float>> SimWhisperBackend::transcribed() const {
    std::lock_guard lock(mutex_);
    return transcribed_;
}

}  // namespace qivra::platform
