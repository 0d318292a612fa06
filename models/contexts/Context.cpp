#include "models/contexts/Context.h"

namespace qivra {

std::optional<std::int64_t> ContextRule::excludedCombination() const {
    if (!params) return std::nullopt;
    // The last two spellings come from the earlier product's data.
    for (const char* key : {"ruleexcludekeycode", "ruleExlcudeKKeycode", "RuleExcludeKeycode"}) {
        const auto found = params->find(key);
        if (found == params->end()) continue;
        const auto combination = found->second.intValue();
        if (combination && *combination != 0) return combination;
    }
    return std::nullopt;
}

void encodeFields(coding::Fields& out, const ContextRule& rule) {
    coding::put(out, "isActive", rule.isActive);
    coding::put(out, "ruleType", rule.ruleType);
    coding::putIfPresent(out, "params", rule.params);
}

void from_json(const Json& in, ContextRule& rule) {
    rule.isActive = coding::required<bool>(in, "isActive");
    rule.ruleType = coding::required<ContextRuleType>(in, "ruleType");
    rule.params = coding::ifPresent<AnyCodableMap>(in, "params");
}

void encodeFields(coding::Fields& out, const Context& context) {
    coding::put(out, "id", context.id);
    coding::put(out, "name", context.name);
    coding::put(out, "contextType", context.contextType);
    coding::putIfPresent(out, "applicationPath", context.applicationPath);
    coding::put(out, "rules", context.rules);
    coding::putIfPresent(out, "editorRect", context.editorRect);
}

void from_json(const Json& in, Context& context) {
    context.id = coding::required<EntityID>(in, "id");
    context.name = coding::required<std::string>(in, "name");
    context.contextType = coding::required<ContextType>(in, "contextType");
    context.applicationPath = coding::ifPresent<std::string>(in, "applicationPath");
    context.rules = coding::required<std::vector<ContextRule>>(in, "rules");
    context.editorRect = coding::ifPresent<std::string>(in, "editorRect");
}

}  // namespace qivra
