#pragma once

#include <string>

#include "coach/core/CoachContextProvider.h"

namespace tovira {

// The context of a host without live state: three texts fixed at creation.
// It gives no local answers.
class StaticCoachContextProvider final : public CoachContextProvider {
public:
    StaticCoachContextProvider(std::string title, std::string summary, std::string guideText);

    std::string configurationSummary() override { return summary_; }
    std::string manualText() override { return guideText_; }
    std::optional<std::string> shortcutInfo(const std::string& name) override;
    std::string recentActivity(int limit) override;

private:
    const std::string title_;
    const std::string summary_;
    const std::string guideText_;
};

}  // namespace tovira
