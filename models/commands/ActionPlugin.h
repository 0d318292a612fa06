#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "models/commands/Action.h"
#include "models/commands/PluginResult.h"

namespace qivra {

// What every action plugin offers the plugin runner. A plugin is created once
// and lives for the whole process; `execute` runs on the executor's worker
// thread while the other operations may be asked from anywhere, so a plugin
// that keeps state between calls guards it itself.
class ActionPlugin {
public:
    virtual ~ActionPlugin() = default;

    // The class key the plugin is registered under (a PluginType's text).
    virtual std::string_view pluginClass() const = 0;
    // Carries the command out. Every failure comes back as a failure result,
    // never as an exception. May block as long as the work takes. `stop` is
    // the run's stop: a plugin that waits or computes for long watches it
    // (handing it on to work it starts elsewhere) and answers
    // PluginResult::stopped() once a stop is requested.
    virtual PluginResult execute(const ActionData& data, std::stop_token stop) = 0;
    // What is wrong with the parameters, or nothing when they are acceptable.
    virtual std::optional<std::string> validate(const ActionData& data) const;
    // Whether running the command needs the accessibility permission.
    virtual bool requiresAccessibility(const ActionData& data) const;
    // Whether the parameter `key` holds text the user types, copies or sends
    // (passwords often among it): logs mask its value as they mask a secret.
    virtual bool holdsPrivateText(std::string_view key) const;

    // Whether its commands may post keys, text or pointer events: a run with
    // such a command waits for its turn to post, so two runs never
    // interleave their input.
    virtual bool postsInput() const { return false; }
};

}  // namespace qivra
