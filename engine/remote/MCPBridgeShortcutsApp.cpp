// The "shortcuts_" tools: the system's own shortcuts program, through the
// SystemShortcutsRunner seam. Its output is decoded as UTF-8 with broken
// sequences replaced, so a result is always valid JSON text.
#include <sstream>

#include "engine/remote/MCPBridge.h"
#include "engine/remote/MCPBridgeArguments.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"

namespace qivra::remote {

using bridge::refusal;
using nlohmann::json;

namespace {

using Failure = platform::SystemShortcutsRunner::Failure;

constexpr const char* noRunner = "no shortcuts program was given to this process";
constexpr const char* missingName = "Missing required 'name' parameter";

}  // namespace

json MCPBridge::listSystemShortcuts() {
    const std::string prefix = "Failed to list shortcuts: ";
    if (shortcuts_ == nullptr) return refusal(prefix + noRunner);
    const auto listed = shortcuts_->list();
    if (const auto* failure = std::get_if<Failure>(&listed))
        return refusal(prefix + failure->description);
    json names = json::array();
    std::istringstream lines(platform::repairedUtf8(std::get<std::string>(listed)));
    for (std::string line; std::getline(lines, line);)
        if (auto name = platform::trimmedBlanks(line); !name.empty()) names.push_back(name);
    return bridge::countedList("shortcuts", std::move(names));
}

json MCPBridge::runSystemShortcut(const json& arguments) {
    const auto name = bridge::textArgument(arguments, "name");
    if (!name) return refusal(missingName);
    const std::string prefix = "Failed to run shortcut '" + *name + "': ";
    if (shortcuts_ == nullptr) return refusal(prefix + noRunner);
    const auto ran = shortcuts_->run(*name, bridge::textArgument(arguments, "input"));
    if (const auto* failure = std::get_if<Failure>(&ran))
        return refusal(prefix + failure->description);
    const auto& outcome = std::get<platform::SystemShortcutsRunner::RunOutcome>(ran);
    if (outcome.exitStatus == 0)
        return {{"status", "success"},
                {"shortcut", *name},
                {"output",
                 platform::trimmedWhitespace(platform::repairedUtf8(outcome.standardOutput))}};
    return {{"status", "error"},
            {"shortcut", *name},
            {"exitCode", outcome.exitStatus},
            {"error", platform::trimmedWhitespace(platform::repairedUtf8(outcome.standardError))}};
}

json MCPBridge::viewSystemShortcut(const json& arguments) {
    const auto name = bridge::textArgument(arguments, "name");
    if (!name) return refusal(missingName);
    const std::string prefix = "Failed to view shortcut '" + *name + "': ";
    if (shortcuts_ == nullptr) return refusal(prefix + noRunner);
    if (const auto failure = shortcuts_->view(*name)) return refusal(prefix + failure->description);
    return {{"status", "opened"},
            {"shortcut", *name},
            {"message", "Opening '" + *name + "' in Shortcuts.app"}};
}

}  // namespace qivra::remote
