#include "engine/ContextHotkeyPolicy.h"

#include "models/keys/KeyCodeMap.h"

namespace qivra {

namespace {

// A stored combo: the key code in the low byte, then Shift..Command.
constexpr std::int64_t comboMask = KeyCodeMap::relevantModifierMask | 0xFF;

}  // namespace

ContextHotkeyPolicy ContextHotkeyPolicy::compute(const std::vector<Context>& activeContexts) {
    ContextHotkeyPolicy policy;
    for (const auto& context : activeContexts)
        for (const auto& rule : context.rules) {
            if (!rule.isActive) continue;
            if (rule.ruleType == ContextRuleType::noKeyCombo) {
                policy.suppressAllHotkeys = true;
                continue;
            }
            if (rule.ruleType != ContextRuleType::excludeKeyCombo || !rule.params) continue;
            // All three spellings of the key are found in stored documents,
            // the second one exactly so.
            for (const char* key :
                 {"ruleexcludekeycode", "ruleExlcudeKKeycode", "RuleExcludeKeycode"}) {
                auto found = rule.params->find(key);
                if (found == rule.params->end()) continue;
                if (auto combo = found->second.intValue(); combo && *combo != 0) {
                    policy.suppressedCombos.insert(*combo);
                    break;
                }
            }
        }
    return policy;
}

bool ContextHotkeyPolicy::shouldBlockHotkey(std::int64_t keycode, std::uint64_t modifiers) const {
    if (suppressAllHotkeys) return true;
    const std::int64_t target =
        static_cast<std::int64_t>(KeyCodeMap::relevantModifierFlags(modifiers)) | keycode;
    for (auto combo : suppressedCombos)
        if ((combo & comboMask) == target) return true;
    return false;
}

}  // namespace qivra
