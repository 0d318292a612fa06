#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "platform/alerts/AlertPresenter.h"

namespace qivra::plugins {

// "MessageShortcut": shows a modal alert with one or two buttons and waits
// for the user; a button whose action is `stopAction` stops the shortcut.
class MessagePlugin final : public ActionPlugin {
public:
    static constexpr std::int64_t continueAction = 0;
    static constexpr std::int64_t stopAction = 1;

    explicit MessagePlugin(platform::AlertPresenter& alerts) : alerts_(alerts) {}

    static constexpr const char* className = "MessageShortcut";
    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    static std::int64_t resolvedActionType(const AnyCodableMap& data);
    static std::string alertTitle(const AnyCodableMap& data);
    static std::string alertDetail(const AnyCodableMap& data);
    static std::string button1Title(const AnyCodableMap& data);
    // Empty when the alert has one button.
    static std::string button2Title(const AnyCodableMap& data);
    static bool button1Stops(const AnyCodableMap& data);
    static bool button2Stops(const AnyCodableMap& data);

private:
    platform::AlertPresenter& alerts_;
};

}  // namespace qivra::plugins
