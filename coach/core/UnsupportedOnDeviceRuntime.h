#pragma once

#include "coach/core/OnDeviceModelRuntime.h"

namespace tovira {

// Linux has no on-device model framework: the platform version is 0.0, so
// every caller takes its "unsupported" branch, and no model ever reports
// itself available or answers.
class UnsupportedOnDeviceRuntime final : public OnDeviceModelRuntime {
public:
    PlatformVersion platformVersion() const override { return {}; }
    std::shared_ptr<OnDeviceModel> defaultModel() override;
    std::shared_ptr<OnDeviceModel> contentTaggingModel() override;
    std::shared_ptr<OnDeviceModel> adapterModel(const std::string& name) override;
    std::shared_ptr<OnDeviceModel> adapterFileModel(const std::filesystem::path& file) override;
};

}  // namespace tovira
