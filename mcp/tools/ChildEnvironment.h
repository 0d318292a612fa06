#pragma once

#include <string>
#include <vector>

namespace qivra::mcp {

// This process's environment as "NAME=value" entries, without every name the
// policy keeps from children (the client token and the other secrets of the
// server), then `extra` entries replacing any of the same name. Any thread.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra = {});

}  // namespace qivra::mcp
