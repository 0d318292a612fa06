#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "models/commands/Action.h"
#include "models/commands/ActionPlugin.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/time/Clock.h"

namespace qivra {

// The registry of action plugins by class key, and the one place where a
// command is carried out: the previous result is injected as
// "_previousResult" and the {{clipboard}}, {{previousResult}} and
// {{date:<pattern>}} templates are expanded in every text parameter before
// the plugin runs, synchronously, on the caller's thread.
class PluginRunner {
public:
    PluginRunner(platform::Clipboard& clipboard, const platform::Clock& clock);

    // Registration happens while the engine is built, before any command
    // runs; later registration under the same key replaces the plugin.
    void registerPlugin(std::shared_ptr<ActionPlugin> plugin, const std::string& classKey);
    const std::map<std::string, std::shared_ptr<ActionPlugin>>& plugins() const { return plugins_; }
    ActionPlugin* plugin(const Action& action) const;

    // The plugin's verdict on the stored parameters (templates unexpanded).
    std::optional<std::string> validate(const Action& action) const;
    // True when no plugin is registered for the command.
    bool requiresAccessibility(const Action& action) const;

    // `stop` is handed to the plugin's execute.
    PluginResult run(const Action& action, const std::optional<std::string>& previousResult = {},
                     std::stop_token stop = {});
    // The plugin call alone, on the parameters as they are.
    PluginResult runRaw(const Action& action, std::stop_token stop = {});

    // Expands the templates in `value` and everything nested in it.
    AnyCodable resolveTemplates(const AnyCodable& value, const std::string& previousResult);

    // Hooks around every plugin call of runRaw; unset unless a host sets them.
    std::function<void()> willExecute;
    std::function<void()> didExecute;

private:
    std::string resolveText(std::string text, const std::string& previousResult);

    platform::Clipboard& clipboard_;
    const platform::Clock& clock_;
    std::map<std::string, std::shared_ptr<ActionPlugin>> plugins_;
};

// "No plugin registered for class: <key>".
std::string noPluginMessage(const std::string& classKey);

}  // namespace qivra
