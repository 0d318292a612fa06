#pragma once

#include <string_view>

#include "platform/settings/UserDefaults.h"

namespace qivra {

// The user's switch of the Zov Eziva agent's look at the screen; off until
// the user turns it on. Any thread.
class CoachAgentSettings {
public:
    static constexpr std::string_view userDefaultsKey = "qivra.macGuideAgent.enabled";

    explicit CoachAgentSettings(platform::UserDefaults& defaults) : defaults_(defaults) {}

    // Only a stored Boolean counts: anything else reads as off.
    bool isEnabled() const {
        const auto value = defaults_.value(userDefaultsKey);
        return value && value->is_boolean() && value->get<bool>();
    }
    void setEnabled(bool enabled) { defaults_.setValue(userDefaultsKey, enabled); }

private:
    platform::UserDefaults& defaults_;
};

}  // namespace qivra
