#include "mcp/tools/ChildEnvironment.h"

#include <string_view>

#include "mcp/MCPPolicy.h"

extern char** environ;

namespace qivra::mcp {

namespace {

std::string_view nameOf(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

}  // namespace

std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto name = nameOf(text);
        if (!MCPPolicy::isPassableEnvironmentName(name)) continue;
        bool replaced = false;
        for (const auto& added : extra)
            replaced = replaced || nameOf(added) == name;
        if (!replaced) entries.emplace_back(text);
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

}  // namespace qivra::mcp
