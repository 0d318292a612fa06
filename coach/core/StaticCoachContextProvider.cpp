#include "coach/core/StaticCoachContextProvider.h"

namespace tovira {

StaticCoachContextProvider::StaticCoachContextProvider(std::string title, std::string summary,
                                                       std::string guideText)
    : title_(std::move(title)), summary_(std::move(summary)), guideText_(std::move(guideText)) {}

std::optional<std::string> StaticCoachContextProvider::shortcutInfo(const std::string&) {
    return "Shortcut-style automations are product-specific. Ask the connected app for its "
           "current shortcuts or command surface.";
}

std::string StaticCoachContextProvider::recentActivity(int) {
    return "No live app activity is connected for " + title_ + ".";
}

}  // namespace tovira
