#include "engine/ContextHotkeyPolicy.h"

#include <gtest/gtest.h>

#include "models/keys/ModifierFlags.h"

namespace qivra {
namespace {

using ModifierFlag::capsLock;
using ModifierFlag::command;
using ModifierFlag::shift;

ContextRule exclude(AnyCodableMap params, bool active = true) {
    return {active, ContextRuleType::excludeKeyCombo, std::move(params)};
}
Context contextWith(std::vector<ContextRule> rules) {
    Context context;
    context.rules = std::move(rules);
    return context;
}

TEST(ContextHotkeyPolicyTest, ExcludedComboPassesThroughAndMatchesOnFourModifiers) {
    // Command-8, that is 0x100008, stored as the decimal text.
    const auto policy = ContextHotkeyPolicy::compute(
        {contextWith({exclude({{"ruleexcludekeycode", AnyCodable("1048584")}})})});
    EXPECT_EQ(policy, (ContextHotkeyPolicy{false, {0x100008}}));
    EXPECT_TRUE(policy.shouldBlockHotkey(8, command));
    EXPECT_TRUE(policy.shouldBlockHotkey(8, command | capsLock));
    EXPECT_TRUE(policy.shouldBlockHotkey(8, command | 0x800000 | 0x100));  // fn, device bits
    EXPECT_FALSE(policy.shouldBlockHotkey(8, command | shift));
    EXPECT_FALSE(policy.shouldBlockHotkey(8, 0));
    EXPECT_FALSE(policy.shouldBlockHotkey(9, command));

    // A combination stored with Caps Lock still blocks Command-8 alone.
    const auto withCaps = ContextHotkeyPolicy::compute(
        {contextWith({exclude({{"RuleExcludeKeycode", AnyCodable(std::int64_t{0x110008})}})})});
    EXPECT_TRUE(withCaps.shouldBlockHotkey(8, command));
}

TEST(ContextHotkeyPolicyTest, ReadsTheThreeKeysInOrder) {
    const std::vector<std::pair<AnyCodableMap, std::set<std::int64_t>>> cases = {
        {{{"ruleexcludekeycode", AnyCodable(std::int64_t{0})},
          {"RuleExcludeKeycode", AnyCodable(std::int64_t{0x100008})}},
         {0x100008}},
        {{{"ruleExlcudeKKeycode", AnyCodable(std::int64_t{0x20001})},
          {"RuleExcludeKeycode", AnyCodable(std::int64_t{0x100008})}},
         {0x20001}},
        {{{"ruleexcludekeycode", AnyCodable(true)}}, {1}},
        {{{"ruleexcludekeycode", AnyCodable(1048584.9)}}, {1048584}},
        {{{"ruleexcludekeycode", AnyCodable("Command-8")}}, {}},
        {{{"otherKey", AnyCodable(std::int64_t{5})}}, {}},
        {{}, {}},
    };
    for (const auto& [params, combos] : cases)
        EXPECT_EQ(ContextHotkeyPolicy::compute({contextWith({exclude(params)})}).suppressedCombos,
                  combos);
    // Key 0 without modifiers can never be silenced.
    const auto policy = ContextHotkeyPolicy::compute({contextWith({exclude({})})});
    EXPECT_FALSE(policy.shouldBlockHotkey(0, 0));
}

TEST(ContextHotkeyPolicyTest, NoKeyComboBlocksEverythingAndInactiveRulesNothing) {
    EXPECT_EQ(ContextHotkeyPolicy::compute({}), ContextHotkeyPolicy{});
    EXPECT_FALSE(ContextHotkeyPolicy{}.shouldBlockHotkey(8, command));

    const ContextRule noKeys{true, ContextRuleType::noKeyCombo, std::nullopt};
    const ContextRule inactiveNoKeys{false, ContextRuleType::noKeyCombo, std::nullopt};
    const auto all = ContextHotkeyPolicy::compute(
        {contextWith({exclude({{"ruleexcludekeycode", AnyCodable(std::int64_t{0x100008})}})}),
         contextWith({noKeys})});
    EXPECT_TRUE(all.suppressAllHotkeys);
    EXPECT_TRUE(all.shouldBlockHotkey(0, 0));

    const auto none = ContextHotkeyPolicy::compute({contextWith(
        {inactiveNoKeys,
         exclude({{"ruleexcludekeycode", AnyCodable(std::int64_t{0x100008})}}, false)})});
    EXPECT_EQ(none, ContextHotkeyPolicy{});
}

}  // namespace
}  // namespace qivra
