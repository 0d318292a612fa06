#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "platform/Environment.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/time/Clock.h"
#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// "ConditionalAction": tests one condition and answers `condition`; a false
// answer makes the shortcut skip its next active command.
class ConditionalPlugin final : public ActionPlugin {
public:
    // `environment` reads this program's variables; unlike the platform's
    // default reader it must tell a variable set to "" from an unset one.
    ConditionalPlugin(platform::Clipboard& clipboard, const platform::Workspace& workspace,
                      const platform::Clock& clock, platform::Environment environment = {});

    static constexpr const char* className = "ConditionalAction";
    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    static std::int64_t conditionType(const AnyCodableMap& data);
    // Whether hour `h` lies in [start, end); a range with start ≥ end wraps
    // past midnight, so start == end holds for every hour.
    static bool hour(std::int64_t h, std::int64_t start, std::int64_t end);
    static bool skipsFollowingAction(const std::string& pluginClass, const PluginResult& result);

private:
    bool evaluate(std::int64_t type, const AnyCodableMap& data, const std::stop_token& stop);
    std::string clipboardText();

    platform::Clipboard& clipboard_;
    const platform::Workspace& workspace_;
    const platform::Clock& clock_;
    platform::Environment environment_;
};

}  // namespace qivra::plugins
