#include "engine/ContextHotkeyPolicy.h"

namespace qivra {

namespace {

constexpr std::int64_t comboMask = 0x1E00FF;      // key code, Shift..Command
constexpr std::uint64_t modifierMask = 0x1E0000;  // Shift..Command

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
    const std::int64_t target = static_cast<std::int64_t>(modifiers & modifierMask) | keycode;
    for (auto combo : suppressedCombos)
        if ((combo & comboMask) == target) return true;
    return false;
}

}  // namespace qivra
