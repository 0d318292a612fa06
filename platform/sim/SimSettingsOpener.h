#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/settings/SettingsOpener.h"

namespace qivra::platform {

// Records the pages asked for; a test may make every request fail.
class SimSettingsOpener final : public SettingsOpener {
public:
    std::optional<std::string> openPane(const std::string& anchor) override {
        opened_.push_back(anchor);
        return refusal_;
    }
    const std::vector<std::string>& opened() const { return opened_; }
    void refuse(std::optional<std::string> reason) { refusal_ = std::move(reason); }

private:
    std::vector<std::string> opened_;
    std::optional<std::string> refusal_;
};

}  // namespace qivra::platform
