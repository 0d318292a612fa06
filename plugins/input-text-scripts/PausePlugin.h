#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"

namespace qivra::plugins {

// "PauseShortcut": pauses the running shortcut, or blocks it until an
// application or window condition holds. Runs on the executor's worker and
// simply blocks it; polls every 0.25 s.
class PausePlugin final : public ActionPlugin {
public:
    enum class TitleMatch { equals, contains, startsWith, endsWith };

    // A uniform draw from [lo, hi].
    using Random = std::function<double(double lo, double hi)>;

    PausePlugin(platform::EventLoop& loop, platform::Workspace& workspace,
                platform::Accessibility& accessibility, FrontApplicationRecord& record,
                Random random = {});

    static constexpr const char* className = "PauseShortcut";
    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap& data) const override;

    // Statics the command editor and the engine use.
    static std::int64_t resolvedActionType(const AnyCodableMap& data);
    static std::string subAction(std::int64_t code);
    static std::optional<double> number(const AnyCodable* value);
    static double duration(const AnyCodableMap& data);
    static double timeout(const AnyCodableMap& data);
    static std::string appName(const AnyCodableMap& data);
    static std::string windowTitle(const AnyCodableMap& data);
    static bool titleMatches(const std::string& title, const std::string& pattern, TitleMatch match,
                             bool ignoreCase);
    // "2" for whole numbers, else one decimal ("1.5").
    static std::string secondsText(double seconds);

    bool isAppRunning(const std::string& name) const;
    bool isAppFrontmost(const std::string& name) const;
    // Polls `condition` every `pollInterval` seconds until it holds (success)
    // or `timeout` seconds (when above 0) have passed (failure).
    PluginResult waitUntil(double timeout, double pollInterval,
                           const std::function<bool()>& condition);

private:
    PluginResult pause(const AnyCodableMap& data);
    PluginResult wait(std::int64_t code, const AnyCodableMap& data);
    std::optional<platform::RunningApplication> frontUserApplication() const;
    std::optional<std::string> frontWindowTitle() const;
    std::optional<platform::RunningApplication> runningApplication(std::int32_t pid) const;

    platform::EventLoop& loop_;
    platform::Workspace& workspace_;
    platform::Accessibility& accessibility_;
    FrontApplicationRecord& record_;
    Random random_;
};

}  // namespace qivra::plugins
