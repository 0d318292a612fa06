#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/time/MainQueue.h"

namespace qivra::plugins {

// "QivraShortcut": commands that control the product itself (open the
// editor, quit, pause the engine, run the last shortcut again, ...). The
// plugin never sees the engine: it posts `notificationName` on the main
// thread and the application carries the request out.
class QivraPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "QivraShortcut";
    static constexpr const char* notificationName = "qvQivraPluginAction";

    QivraPlugin(platform::MainQueue& mainQueue, platform::NotificationCenter& center)
        : mainQueue_(mainQueue), center_(center) {}

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    // Controlling the product never needs accessibility.
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    static std::int64_t resolvedActionType(const AnyCodableMap& data);
    // The canonical name of `code`; "openEditor" outside 2-9.
    static std::string subAction(std::int64_t code);
    // The trimmed shortcut name to run, or the empty text.
    static std::string shortcutName(const AnyCodableMap& data);
    // The commands that replay or test other runs ("lastAction",
    // "previousAction", "testEdited"): kept out of the run history.
    static bool isHistoryControl(const AnyCodableMap& data);

private:
    platform::MainQueue& mainQueue_;
    platform::NotificationCenter& center_;
};

}  // namespace qivra::plugins
