#include "editor/preferences/SecurityManager.h"

#include <algorithm>
#include <system_error>

#include "engine/remote/MCPPolicyStore.h"

namespace qivra::editor {

namespace fs = std::filesystem;

namespace {

// What the user reads after "could not be saved: ".
std::string failureReason(const std::exception& error) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return system->code().message();
    return error.what();
}

}  // namespace

SecurityManager::SecurityManager(Dependencies dependencies)
    : paths_(std::move(dependencies.paths)),
      clock_(dependencies.clock),
      alerts_(dependencies.alerts),
      permissions_(builtInTools()) {
    applyPolicyFile();
}

void SecurityManager::applyLevel(SecurityLevel level) {
    globalLevel_ = level;
    for (auto& tool : permissions_)
        tool.accessLevel = levelUnder(level, tool.toolName);
    changed_.send();
    savePolicy();
}

void SecurityManager::setToolLevel(std::string_view toolName, MCPAccessLevel level) {
    const auto tool = std::find_if(permissions_.begin(), permissions_.end(),
                                   [&](const auto& entry) { return entry.toolName == toolName; });
    if (tool == permissions_.end()) return;
    tool->accessLevel = level;
    changed_.send();
    savePolicy();
}

void SecurityManager::savePolicy() {
    std::optional<fs::path> keptAside;
    try {
        // Unreadable, not missing: what it held (other tools, the rate
        // fields) is kept aside rather than lost to a file made from scratch.
        auto record = remote::MCPPolicyStore::loadForChange(paths_, clock_.now(), keptAside);
        record.globalLevel = std::string(rawValue(globalLevel_));
        for (const auto& tool : permissions_)
            record.tools[tool.toolName] = std::string(rawValue(tool.accessLevel));
        record.save(paths_);
    } catch (const std::exception& failure) {
        saveFailed(failureReason(failure));
        return;
    }
    if (keptAside)
        alerts_.runModal({"The MCP policy file could not be read.",
                          "It was kept as \u201c" + keptAside->string() +
                              "\u201d, and a new file now holds the levels shown.",
                          {"OK"},
                          platform::AlertStyle::Warning});
}

void SecurityManager::saveFailed(const std::string& reason) {
    alerts_.runModal({"The MCP policy could not be saved: " + reason,
                      "The levels shown are those in effect.",
                      {"OK"},
                      platform::AlertStyle::Warning});
    // The level the server applies: the file's, else balanced.
    globalLevel_ = SecurityLevel::balanced;
    reload();
}

void SecurityManager::loadPolicy() {
    applyPolicyFile();
    changed_.send();
}

void SecurityManager::applyPolicyFile() {
    const auto record = remote::MCPPolicyStore::load(paths_);
    if (!record) return;
    if (const auto level = securityLevelNamed(record->globalLevel)) globalLevel_ = *level;
    for (const auto& [name, raw] : record->tools) {
        const auto level = accessLevelNamed(raw);
        const auto tool = std::find_if(
            permissions_.begin(), permissions_.end(),
            [&toolName = name](const auto& entry) { return entry.toolName == toolName; });
        if (level && tool != permissions_.end()) tool->accessLevel = *level;
    }
}

void SecurityManager::reload() {
    permissions_ = builtInTools();
    applyPolicyFile();
    readAuditLog();
    changed_.send();
}

void SecurityManager::loadAuditLog() {
    readAuditLog();
    changed_.send();
}

void SecurityManager::readAuditLog() {
    if (const auto lines = readAuditTail(auditLogURL()))
        auditLog_ = newestAuditEntries(*lines, clock_.now());
}

void SecurityManager::clearAuditLog() {
    auditLog_.clear();
    std::error_code ignored;
    fs::remove(auditLogURL(), ignored);
    changed_.send();
}

void SecurityManager::setAuditWriteFailure(std::optional<std::string> failure) {
    if (failure == auditWriteFailure_) return;
    auditWriteFailure_ = std::move(failure);
    changed_.send();
}

fs::path SecurityManager::policyURL() const {
    return remote::MCPPolicyStore::policyURL(paths_);
}

fs::path SecurityManager::auditLogURL() const {
    return paths_.supportFolder() / "mcp-audit.jsonl";
}

}  // namespace qivra::editor
