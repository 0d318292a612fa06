#include "platform/ondemand/OnDemandWhisperBackend.h"

#include <exception>

namespace qivra::platform {

std::variant<std::unique_ptr<WhisperModelInstance>, std::string> OnDemandWhisperBackend::load(
    const std::filesystem::path& modelFile) {
    WhisperBackend* backend = nullptr;
    try {
        backend = &backend_.get();
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return backend->load(modelFile);
}

}  // namespace qivra::platform
