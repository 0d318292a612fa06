#pragma once

#include "platform/ondemand/OnDemand.h"
#include "platform/speech/WhisperBackend.h"

namespace qivra::platform {

// A whisper backend made when the first model loads. A backend that cannot
// be made fails that load with the reason. Any thread, as WhisperBackend.
class OnDemandWhisperBackend final : public WhisperBackend {
public:
    explicit OnDemandWhisperBackend(OnDemand<WhisperBackend>::Make make)
        : backend_(std::move(make)) {}
    std::variant<std::unique_ptr<WhisperModelInstance>, std::string> load(
        const std::filesystem::path& modelFile) override;

private:
    OnDemand<WhisperBackend> backend_;
};

}  // namespace qivra::platform
