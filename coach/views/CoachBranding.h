#pragma once

#include <string>
#include <vector>

namespace tovira {

// The host's texts for the coach workspace, so one coach library can speak
// under the host's name. `appName` is carried for the host, never shown.
struct CoachBranding {
    std::string appName;
    std::string title;
    std::string subtitle;
    std::vector<std::string> suggestions;
    std::string inputPlaceholder;
    std::string noAPIKeyMessage;
    bool operator==(const CoachBranding&) const = default;
};

}  // namespace tovira
