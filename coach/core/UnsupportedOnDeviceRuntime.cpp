#include "coach/core/UnsupportedOnDeviceRuntime.h"

namespace tovira {

namespace {

class UnavailableModel final : public OnDeviceModel {
public:
    OnDeviceAvailability availability() const override {
        return OnDeviceAvailability::deviceNotEligible;
    }
    std::unique_ptr<OnDeviceSession> makeSession() override {
        throw OnDeviceGenerationError(false, "This computer has no on-device language model.");
    }
};

}  // namespace

std::shared_ptr<OnDeviceModel> UnsupportedOnDeviceRuntime::defaultModel() {
    return std::make_shared<UnavailableModel>();
}

std::shared_ptr<OnDeviceModel> UnsupportedOnDeviceRuntime::contentTaggingModel() {
    return std::make_shared<UnavailableModel>();
}

std::shared_ptr<OnDeviceModel> UnsupportedOnDeviceRuntime::adapterModel(const std::string&) {
    return nullptr;
}

std::shared_ptr<OnDeviceModel> UnsupportedOnDeviceRuntime::adapterFileModel(
    const std::filesystem::path&) {
    return nullptr;
}

}  // namespace tovira
