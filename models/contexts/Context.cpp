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

void decodeFields(coding::FieldReader& in, ContextRule& rule) {
    in.required("isActive", rule.isActive);
    in.required("ruleType", rule.ruleType);
    in.ifPresent("params", rule.params);
}

void from_json(const Json& in, ContextRule& rule) {
    coding::readFields(in, rule);
}

void encodeFields(coding::Fields& out, const Context& context) {
    coding::put(out, "id", context.id);
    coding::put(out, "name", context.name);
    coding::put(out, "contextType", context.contextType);
    coding::putIfPresent(out, "applicationPath", context.applicationPath);
    coding::put(out, "rules", context.rules);
    coding::putIfPresent(out, "editorRect", context.editorRect);
}

void decodeFields(coding::FieldReader& in, Context& context) {
    in.required("id", context.id);
    in.required("name", context.name);
    in.required("contextType", context.contextType);
    in.ifPresent("applicationPath", context.applicationPath);
    in.required("rules", context.rules);
    in.ifPresent("editorRect", context.editorRect);
}

void from_json(const Json& in, Context& context) {
    coding::readFields(in, context);
}

}  // namespace qivra
