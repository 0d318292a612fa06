#include "plugins/input-text-scripts/PausePlugin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "plugins/apps-windows-ui/applications/RunningApplications.h"
#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

constexpr double pollInterval = 0.25;  // seconds between checks of a wait
constexpr double pauseSlice = 0.25;    // longest single sleep of a pause

constexpr const char* unknownCommand = "Unknown Pause / Wait command. Choose one from the menu.";

const std::map<std::string, std::int64_t, std::less<>>& codesByName() {
    static const std::map<std::string, std::int64_t, std::less<>> codes = {
        {"pause", 1},
        {"delay", 1},
        {"sleep", 1},
        {"waitLaunchApp", 2},
        {"waitApp", 2},
        {"waitAppLaunch", 2},
        {"waitLaunchAny", 3},
        {"waitAny", 3},
        {"waitQuitApp", 4},
        {"waitQuit", 4},
        {"waitQuitFront", 5},
        {"waitFrontApp", 6},
        {"waitFrontChanges", 7},
        {"waitFrontOther", 7},
        {"waitBackground", 8},
        {"waitBackApp", 8},
        {"waitFrontWindow", 9},
        {"waitWindow", 9},
        {"waitWindowEquals", 10},
        {"waitWindowContains", 11},
        {"waitWindowStarts", 12},
        {"waitWindowEnds", 13},
        {"waitWindowChanges", 14},
        {"waitWindowChange", 14},
    };
    return codes;
}

const char* successText(std::int64_t code) {
    switch (code) {
        case 2:
            return "The application launched.";
        case 3:
            return "An application launched.";
        case 4:
            return "The application quit.";
        case 5:
            return "The front application quit.";
        case 6:
            return "The application is now in front.";
        case 7:
            return "The front application changed.";
        case 8:
            return "The application is in the background.";
        case 9:
            return "A front window appeared.";
        case 10:
            return "The window title matches.";
        case 11:
            return "The window title contains that text.";
        case 12:
            return "The window title starts with that text.";
        case 13:
            return "The window title ends with that text.";
        default:
            return "The window title changed.";
    }
}

std::optional<double> parsedDecimal(std::string text) {
    text = platform::trimmedWhitespace(text);
    std::replace(text.begin(), text.end(), ',', '.');
    std::string_view digits = text;
    if (digits.starts_with('+') && digits.size() > 1 && digits[1] != '-') digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

std::optional<double> firstNumber(const AnyCodableMap& data,
                                  std::initializer_list<std::string_view> keys) {
    for (auto key : keys)
        if (auto value = PausePlugin::number(parameter(data, key))) return value;
    return std::nullopt;
}

double uniformDraw(double lo, double hi) {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    // Weighted so that bounds far apart cannot overflow their difference.
    return lo * (1.0 - u) + hi * u;
}

}  // namespace

PausePlugin::PausePlugin(platform::EventLoop& loop, platform::Workspace& workspace,
                         platform::Accessibility& accessibility, FrontApplicationRecord& record,
                         Random random)
    : loop_(loop),
      workspace_(workspace),
      accessibility_(accessibility),
      record_(record),
      random_(random ? std::move(random) : Random(uniformDraw)) {}

std::int64_t PausePlugin::resolvedActionType(const AnyCodableMap& data) {
    if (auto name = stringParameter(data, "subAction")) {
        auto found = codesByName().find(platform::trimmedWhitespace(*name));
        if (found != codesByName().end()) return found->second;
    }
    return commandNumber(data);
}

std::string PausePlugin::subAction(std::int64_t code) {
    static const char* const names[] = {
        "waitLaunchApp",    "waitLaunchAny",      "waitQuitApp",      "waitQuitFront",
        "waitFrontApp",     "waitFrontChanges",   "waitBackground",   "waitFrontWindow",
        "waitWindowEquals", "waitWindowContains", "waitWindowStarts", "waitWindowEnds",
        "waitWindowChanges"};
    return code >= 2 && code <= 14 ? names[code - 2] : "pause";
}

std::optional<double> PausePlugin::number(const AnyCodable* value) {
    if (value == nullptr) return std::nullopt;
    std::optional<double> result;
    if (auto text = value->stringValue())
        result = parsedDecimal(*text);
    else
        result = value->doubleValue();
    if (result && !std::isfinite(*result)) return std::nullopt;
    return result;
}

double PausePlugin::duration(const AnyCodableMap& data) {
    const auto seconds = firstNumber(data, {"duration", "Seconds", "seconds", "delay"});
    return seconds ? std::max(*seconds, 0.0) : 1.0;
}

double PausePlugin::timeout(const AnyCodableMap& data) {
    return number(parameter(data, "timeout")).value_or(0.0);
}

std::string PausePlugin::appName(const AnyCodableMap& data) {
    return firstNonEmptyString(
        data, {"appName", "application", "Application", "applicationPath", "AppPath"});
}

std::string PausePlugin::windowTitle(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"windowTitle", "title", "Title"});
}

bool PausePlugin::titleMatches(const std::string& title, const std::string& pattern,
                               TitleMatch match, bool ignoreCase) {
    const std::string t = ignoreCase ? platform::foldedCase(title) : title;
    const std::string p = ignoreCase ? platform::foldedCase(pattern) : pattern;
    switch (match) {
        case TitleMatch::equals:
            return t == p;
        // An empty pattern is found nowhere.
        case TitleMatch::contains:
            return !p.empty() && t.find(p) != std::string::npos;
        case TitleMatch::startsWith:
            return !p.empty() && t.starts_with(p);
        case TitleMatch::endsWith:
            return t.ends_with(p);
    }
    return false;
}

std::string PausePlugin::secondsText(double seconds) {
    char buffer[64];
    if (std::trunc(seconds) == seconds)
        std::snprintf(buffer, sizeof buffer, "%.0f", seconds);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", seconds);
    return buffer;
}

std::optional<std::string> PausePlugin::validate(const AnyCodableMap& data) const {
    const auto code = resolvedActionType(data);
    if (code < 1 || code > 14) return unknownCommand;
    if ((code == 2 || code == 4 || code == 6 || code == 8) && appName(data).empty())
        return "Choose an application to wait for.";
    if (code >= 10 && code <= 13 && windowTitle(data).empty())
        return "Enter the window title text to wait for.";
    return std::nullopt;
}

bool PausePlugin::requiresAccessibility(const AnyCodableMap& data) const {
    return resolvedActionType(data) >= 9;
}

PluginResult PausePlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const auto code = resolvedActionType(data);
    return code == 1 ? pause(data) : wait(code, data);
}

PluginResult PausePlugin::pause(const AnyCodableMap& data) {
    const double base = duration(data);
    double length = base;
    if (firstFlag(data, {"random"}).value_or(false)) {
        const double max = number(parameter(data, "maxDuration")).value_or(base);
        const double lo = std::min(base, max), hi = std::max(base, max);
        length = lo == hi ? lo : random_(lo, hi);
    }
    for (double remaining = length; remaining > 0;) {
        const double slice = std::min(pauseSlice, remaining);
        if (!loop_.sleepFor(platform::seconds(slice))) return PluginResult::stopped();
        remaining -= slice;
    }
    return PluginResult::successWithOutput("Paused for " + secondsText(length) + " seconds.");
}

std::optional<platform::RunningApplication> PausePlugin::runningApplication(
    std::int32_t pid) const {
    for (auto& application : workspace_.runningApplications())
        if (application.pid == pid) return application;
    return std::nullopt;
}

std::optional<platform::RunningApplication> PausePlugin::frontUserApplication() const {
    auto front = workspace_.frontmostApplication();
    if (front && !isOwnApplication(*front, workspace_)) return front;
    if (auto last = record_.lastUserApplication())
        if (auto application = runningApplication(last->pid);
            application && !application->terminated)
            return application;
    return front;
}

std::optional<std::string> PausePlugin::frontWindowTitle() const {
    const auto front = loop_.callOnMain([this] { return frontUserApplication(); });
    if (!front) return std::nullopt;
    return accessibility_.focusedWindowTitle(front->pid);
}

bool PausePlugin::isAppRunning(const std::string& name) const {
    const std::string query = platform::trimmedWhitespace(name);
    if (query.empty()) return false;
    const auto applications = regularRunningApplications(workspace_);
    return std::any_of(applications.begin(), applications.end(), [&](const auto& application) {
        return applicationMatches(application, query);
    });
}

bool PausePlugin::isAppFrontmost(const std::string& name) const {
    const std::string query = platform::trimmedWhitespace(name);
    if (query.empty()) return false;
    auto front = frontUserApplication();
    return front && applicationMatches(*front, query);
}

PluginResult PausePlugin::waitUntil(double timeout, double interval,
                                    const std::function<bool()>& condition) {
    std::optional<platform::TimePoint> deadline;
    if (timeout > 0) deadline = loop_.now() + platform::seconds(timeout);
    while (!condition()) {
        if (deadline && loop_.now() >= *deadline)
            return PluginResult::failure("Timed out after " + secondsText(timeout) + " seconds.");
        // Only a shutting-down loop cuts a poll short; end quietly then.
        if (!loop_.sleepFor(platform::seconds(interval))) return PluginResult::stopped();
    }
    return PluginResult::success();
}

PluginResult PausePlugin::wait(std::int64_t code, const AnyCodableMap& data) {
    const bool invert = firstFlag(data, {"invertCondition", "InvertCondition"}).value_or(false);
    const bool ignoreCase = firstFlag(data, {"ignoreCase", "IgnoreCase"}).value_or(true);
    const std::string name = appName(data);
    const std::string pattern = windowTitle(data);
    if (code >= 9)
        if (const auto access = accessibility_.status(); !access.usable())
            return PluginResult::failure(platform::accessibilityRefusal(
                "Accessibility is required to wait for windows.", access));

    std::set<std::int32_t> startPids;
    if (code == 3)
        for (const auto& application : regularRunningApplications(workspace_))
            startPids.insert(application.pid);
    const auto startFront = frontUserApplication();
    const std::optional<std::int32_t> startFrontPid =
        startFront ? std::optional(startFront->pid) : std::nullopt;
    std::optional<std::string> startTitle;
    if (code >= 9) startTitle = frontWindowTitle();

    auto conditionHolds = [&]() -> bool {
        switch (code) {
            case 2:
                return isAppRunning(name);
            case 3: {
                const auto applications = regularRunningApplications(workspace_);
                return std::any_of(applications.begin(), applications.end(), [&](const auto& a) {
                    return !startPids.contains(a.pid) && !isOwnApplication(a, workspace_);
                });
            }
            case 4:
                return !isAppRunning(name);
            case 5: {
                if (!startFront) return true;
                auto application = runningApplication(startFront->pid);
                return !application || application->terminated;
            }
            case 6:
                return isAppFrontmost(name);
            case 7: {
                const auto front = frontUserApplication();
                return (front ? std::optional(front->pid) : std::nullopt) != startFrontPid;
            }
            case 8: {
                if (!isAppRunning(name)) return false;
                const auto front = frontUserApplication();
                return !front || !applicationMatches(*front, name);
            }
            case 9:
                return frontWindowTitle().has_value();
            case 10:
            case 11:
            case 12:
            case 13: {
                const auto title = frontWindowTitle();
                const auto match = static_cast<TitleMatch>(code - 10);
                return title && titleMatches(*title, pattern, match, ignoreCase);
            }
            default:
                return frontWindowTitle() != startTitle;
        }
    };
    auto result =
        waitUntil(timeout(data), pollInterval, [&] { return conditionHolds() != invert; });
    if (result.kind() != PluginResult::Kind::success) return result;
    return PluginResult::successWithOutput(successText(code));
}

}  // namespace qivra::plugins
