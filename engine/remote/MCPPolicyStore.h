#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "models/json/Coding.h"
#include "platform/paths/AppPaths.h"
#include "platform/time/Clock.h"

namespace qivra::remote {

// mcp-policy.json, the user's MCP tool permissions as the application keeps
// them: the global level, a level per tool ("always", "ask", "deny"), and
// two members only a hand edit sets, kept by every writer. The MCP server
// reads the same file on every tool call. Levels are not judged here.
//
// Writers run on the main thread, so their read-modify-write never
// interleaves; the file is replaced atomically, so the server never sees
// half of it.
struct MCPPolicyStore {
    std::string globalLevel;
    std::map<std::string, std::string> tools;
    std::optional<std::int64_t> rateLimitPerMinute;
    std::optional<bool> exemptAlwaysFromRateLimit;

    // Far above any real policy: a larger file is not one.
    static constexpr std::size_t maxBytes = 1 << 20;

    // The file in the support folder, which this creates when missing (a
    // failure to create it is left to the read or write that follows).
    static std::filesystem::path policyURL(const platform::AppPaths& paths);
    // The file's content, or nothing when it is missing or unreadable.
    static std::optional<MCPPolicyStore> load(const platform::AppPaths& paths);
    // The store in `bytes`, or nothing when they do not follow the reading
    // rules: an object with the two required members of the right types; a
    // missing or null optional member counts as absent; unknown members are
    // ignored; any wrong type makes the whole document unreadable.
    static std::optional<MCPPolicyStore> decode(std::string_view bytes);

    // The record a writer changes: the file's; a new one at "balanced" with
    // no tools when there is no file. A file that exists but does not
    // decode is kept aside first, never replaced, and its new path set in
    // `keptAside`. Throws std::system_error when it cannot be kept aside.
    static MCPPolicyStore loadForChange(const platform::AppPaths& paths, platform::TimePoint now,
                                        std::optional<std::filesystem::path>& keptAside);

    // Writes the store as compact JSON with mode 0600, by atomic
    // replacement. Throws std::system_error when it cannot.
    void save(const platform::AppPaths& paths) const;
};
void to_json(Json& json, const MCPPolicyStore& store);
void from_json(const Json& json, MCPPolicyStore& store);

}  // namespace qivra::remote
