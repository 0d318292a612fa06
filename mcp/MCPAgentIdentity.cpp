#include "mcp/MCPAgentIdentity.h"

namespace qivra::mcp {

MCPAgentIdentity::MCPAgentIdentity(std::optional<std::string> environmentName)
    : name_(environmentName.value_or(std::string(anonymous))),
      isExplicit_(environmentName.has_value()) {}

std::string MCPAgentIdentity::currentName() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void MCPAgentIdentity::setExplicitName(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
    isExplicit_ = true;
}

std::string MCPAgentIdentity::clientName() const {
    std::lock_guard lock(mutex_);
    return clientName_;
}

void MCPAgentIdentity::adoptClientName(std::string_view name) {
    std::lock_guard lock(mutex_);
    clientName_ = name;
    if (isExplicit_ || name.empty()) return;
    name_ = name;
}

}  // namespace qivra::mcp
