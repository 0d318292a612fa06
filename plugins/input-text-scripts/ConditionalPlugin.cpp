#include "plugins/input-text-scripts/ConditionalPlugin.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/paths/AppPaths.h"
#include "platform/paths/Tilde.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/RegularExpression.h"
#include "platform/text/Trim.h"
#include "platform/time/LocalCalendar.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

std::string trimmedText(const AnyCodableMap& data, std::string_view key) {
    return platform::trimmedWhitespace(stringParameter(data, key).value_or(""));
}

std::int64_t integer(const AnyCodableMap& data, std::string_view key, std::int64_t fallback) {
    return firstInteger(data, {key}).value_or(fallback);
}

std::optional<std::string> variableKeepingEmpty(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace

ConditionalPlugin::ConditionalPlugin(platform::Clipboard& clipboard,
                                     const platform::Workspace& workspace,
                                     const platform::Clock& clock,
                                     platform::Environment environment)
    : clipboard_(clipboard),
      workspace_(workspace),
      clock_(clock),
      environment_(environment ? std::move(environment)
                               : platform::Environment(variableKeepingEmpty)) {}

std::int64_t ConditionalPlugin::conditionType(const AnyCodableMap& data) {
    return integer(data, "conditionType", 0);
}

bool ConditionalPlugin::hour(std::int64_t h, std::int64_t start, std::int64_t end) {
    if (start < end) return start <= h && h < end;
    return h >= start || h < end;
}

bool ConditionalPlugin::skipsFollowingAction(const std::string& pluginClass,
                                             const PluginResult& result) {
    if (pluginClass != className) return false;
    if (result.kind() == PluginResult::Kind::condition) return !*result.conditionValue();
    return result.kind() == PluginResult::Kind::successWithOutput &&
           result.output()->ends_with("The next command will be skipped.");
}

std::optional<std::string> ConditionalPlugin::validate(const AnyCodableMap& data) const {
    switch (conditionType(data)) {
        case 0:
            if (trimmedText(data, "pattern").empty())
                return "Enter the text to look for on the clipboard.";
            return std::nullopt;
        case 1: {
            const std::string pattern = trimmedText(data, "pattern");
            if (pattern.empty())
                return "Enter a regular expression to match against the clipboard.";
            if (std::holds_alternative<std::string>(platform::makeRegularExpression(pattern)))
                return "That regular expression is not valid.";
            return std::nullopt;
        }
        case 2:
            if (trimmedText(data, "path").empty()) return "Enter a file or folder path to check.";
            return std::nullopt;
        case 3:
            if (trimmedText(data, "appName").empty())
                return "Enter an application name, for example Firefox.";
            return std::nullopt;
        case 4:
            if (trimmedText(data, "envVar").empty())
                return "Enter an environment variable name, for example HOME.";
            return std::nullopt;
        case 5: {
            const auto start = integer(data, "startHour", 0), end = integer(data, "endHour", 24);
            if (start < 0 || start > 24 || end < 0 || end > 24)
                return "Hours must be between 0 and 24.";
            if (start == end) return "End hour must be different from the start hour.";
            return std::nullopt;
        }
        case 6: {
            const auto day = integer(data, "dayOfWeek", 1);
            if (day < 1 || day > 7) return "Choose a day of the week.";
            return std::nullopt;
        }
        case 7:
            if (trimmedText(data, "pattern").empty())
                return "Enter the text to look for in the previous command's result.";
            return std::nullopt;
        default:
            return "Unknown condition. Choose one from the menu.";
    }
}

PluginResult ConditionalPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    // "negate" is a bool or an integer; any other kind reads as false.
    const bool negate = firstFlag(data, {"negate"}).value_or(false);
    try {
        return PluginResult::condition(evaluate(conditionType(data), data, stop) != negate);
    } catch (const platform::RegexStopped&) {
        return PluginResult::stopped();
    }
}

std::string ConditionalPlugin::clipboardText() {
    return clipboard_.text().value_or("");
}

bool ConditionalPlugin::evaluate(std::int64_t type, const AnyCodableMap& data,
                                 const std::stop_token& stop) {
    switch (type) {
        case 0:
            return clipboardText().find(trimmedText(data, "pattern")) != std::string::npos;
        case 1: {
            // A pattern the matcher cannot finish matches nothing.
            auto pattern = platform::makeRegularExpression(trimmedText(data, "pattern"));
            auto* compiled = std::get_if<platform::RegularExpression>(&pattern);
            try {
                return compiled && compiled->finds(clipboardText(), stop);
            } catch (const platform::RegexFailed&) {
                return false;
            }
        }
        case 2: {
            const auto path = platform::expandingTilde(trimmedText(data, "path"),
                                                       platform::AppPaths::homeFolder());
            std::error_code error;
            return std::filesystem::exists(path, error);
        }
        case 3: {
            const std::string name = trimmedText(data, "appName");
            for (const auto& application : workspace_.runningApplications()) {
                if (application.localizedName &&
                    platform::equalsIgnoringCase(*application.localizedName, name))
                    return true;
                if (application.bundleIdentifier &&
                    platform::equalsIgnoringCase(*application.bundleIdentifier, name))
                    return true;
            }
            return false;
        }
        case 4: {
            const auto value = environment_(trimmedText(data, "envVar"));
            return value && *value == stringParameter(data, "expected").value_or("");
        }
        case 5:
            return hour(platform::LocalCalendar::hour(clock_.now()), integer(data, "startHour", 0),
                        integer(data, "endHour", 24));
        case 6:
            return platform::LocalCalendar::weekday(clock_.now()) == integer(data, "dayOfWeek", 1);
        default:
            return stringParameter(data, "_previousResult")
                       .value_or("")
                       .find(trimmedText(data, "pattern")) != std::string::npos;
    }
}

}  // namespace qivra::plugins
