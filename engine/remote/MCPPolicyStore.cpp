#include "engine/remote/MCPPolicyStore.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/KeepAside.h"

namespace qivra::remote {

namespace fs = std::filesystem;

void to_json(Json& json, const MCPPolicyStore& store) {
    json = {{"globalLevel", store.globalLevel}, {"tools", store.tools}};
    if (store.rateLimitPerMinute) json["rateLimitPerMinute"] = *store.rateLimitPerMinute;
    if (store.exemptAlwaysFromRateLimit)
        json["exemptAlwaysFromRateLimit"] = *store.exemptAlwaysFromRateLimit;
}

void from_json(const Json& json, MCPPolicyStore& store) {
    coding::expectObject(json);
    store.globalLevel = coding::required<std::string>(json, "globalLevel");
    store.tools = coding::required<std::map<std::string, std::string>>(json, "tools");
    store.rateLimitPerMinute = coding::ifPresent<std::int64_t>(json, "rateLimitPerMinute");
    store.exemptAlwaysFromRateLimit = coding::ifPresent<bool>(json, "exemptAlwaysFromRateLimit");
}

fs::path MCPPolicyStore::policyURL(const platform::AppPaths& paths) {
    try {
        paths.ensureSocketFolder();  // private, as it also holds the sockets
    } catch (const std::exception&) {
        // The read or write that follows reports the problem.
    }
    return paths.supportFolder() / "mcp-policy.json";
}

std::optional<MCPPolicyStore> MCPPolicyStore::load(const platform::AppPaths& paths) {
    const auto bytes = platform::readWholeFile(policyURL(paths));
    if (!bytes) return std::nullopt;
    return decode(*bytes);
}

std::optional<MCPPolicyStore> MCPPolicyStore::decode(std::string_view bytes) {
    if (bytes.size() > maxBytes) return std::nullopt;
    try {
        return coding::decodeValue<MCPPolicyStore>(coding::parseJson(bytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

MCPPolicyStore MCPPolicyStore::loadForChange(const platform::AppPaths& paths,
                                             platform::TimePoint now,
                                             std::optional<fs::path>& keptAside) {
    if (auto stored = load(paths)) return std::move(*stored);
    const fs::path file = policyURL(paths);
    std::error_code missing;
    if (fs::exists(fs::symlink_status(file, missing))) keptAside = platform::keepAside(file, now);
    return MCPPolicyStore{"balanced", {}, std::nullopt, std::nullopt};
}

void MCPPolicyStore::save(const platform::AppPaths& paths) const {
    platform::writeFileAtomically(policyURL(paths), Json(*this).dump(), 0600);
}

}  // namespace qivra::remote
