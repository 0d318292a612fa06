#include "mcp/tools/WaitTool.h"

#include <chrono>

#include "mcp/tools/ToolNumbers.h"
#include "platform/text/DecimalText.h"

namespace qivra::mcp {

ToolResult WaitTool::waitUntil(const ToolArguments& arguments) {
    const auto windowTitle = stringArgument("window_title", arguments);
    const auto appName = stringArgument("app_name", arguments);
    const ElementCriteria criteria{stringArgument("role", arguments),
                                   stringArgument("title", arguments),
                                   stringArgument("value", arguments)};
    const bool negate = boolArgument("negate", arguments).value_or(false);
    const bool valid = (criteria.role || criteria.title)
                           ? !windowTitle
                           : (static_cast<bool>(criteria.value) != static_cast<bool>(windowTitle));
    if (!valid)
        return toolErrorResult(
            "Provide exactly one condition: window_title (window appears), or role/title/value "
            "(element appears). Set negate=true to wait for disappearance.",
            "INVALID_ARGS");
    double timeout = doubleArgument("timeout_s", arguments).value_or(10);
    timeout = timeout <= 0.1 ? 0.1 : std::min(timeout, 120.0);
    double interval = doubleArgument("poll_interval_s", arguments).value_or(0.5);
    interval = interval <= 0.1 ? 0.1 : std::min(interval, 10.0);
    const auto start = clock_.now();
    const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(timeout));
    for (int polls = 1;; ++polls) {
        std::optional<nlohmann::json> found;
        if (windowTitle) {
            found = windows_.findVisibleWindow(*windowTitle, appName);
        } else {
            try {
                const auto application = screenReader_.resolveApplication(appName);
                auto matches = screenReader_.searchElements(
                    screenReader_.accessibility().applicationElement(application.pid), criteria);
                if (!matches.entries.empty()) found = std::move(matches.entries.front());
            } catch (const std::exception&) {
                // An application that is not there is a condition not met.
            }
        }
        if (static_cast<bool>(found) != negate) {
            const auto now = clock_.now();
            nlohmann::json result = {
                {"matched", true},
                {"polls", polls},
                {"elapsed_s",
                 jsonNumber(hundredths(std::chrono::duration<double>(now - start).count()))}};
            if (!negate) result[windowTitle ? "window" : "element"] = std::move(*found);
            return toolJsonResult(result);
        }
        if (clock_.now() >= deadline) {
            const std::string what = windowTitle ? "window titled ~'" + *windowTitle + "'"
                                                 : "element (" + criteria.described() + ")";
            return toolErrorResult("Timed out after " + platform::shortestDecimalText(timeout) +
                                       "s (" + std::to_string(polls) + " polls) waiting for " +
                                       what + (negate ? " to disappear" : " to appear"),
                                   "TIMEOUT");
        }
        sleeper_.sleepFor(platform::seconds(interval));
    }
}

}  // namespace qivra::mcp
