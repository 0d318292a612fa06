#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/AnyCodable.h"
#include "models/EntityID.h"

namespace qivra {

// The situation a context stands for; stored as its number.
enum class ContextType {
    anyAppActivated = 0,
    appActivated = 1,
    appDeactivated = 2,
    appRunning = 3,
    appNotRunning = 4,
};

// What a context's rule does to hotkeys while the context is active.
enum class ContextRuleType {
    noKeyCombo = 0,       // suppresses every hotkey
    excludeKeyCombo = 1,  // suppresses the combination its params name
};

std::optional<ContextType> contextTypeFromRaw(long long raw);
std::optional<ContextRuleType> contextRuleTypeFromRaw(long long raw);

struct ContextRule {
    bool isActive = true;
    ContextRuleType ruleType = ContextRuleType::noKeyCombo;
    std::optional<AnyCodableMap> params{};

    // The packed combination (key code in the low byte, modifier flags in
    // bits 17-20) an excludeKeyCombo rule names: the first of the three keys
    // known from stored data whose integer view is not 0.
    std::optional<std::int64_t> excludedCombination() const;

    friend bool operator==(const ContextRule&, const ContextRule&) = default;
};

struct Context {
    EntityID id{};
    std::string name{};
    ContextType contextType = ContextType::anyAppActivated;
    // A bundle path, a desktop entry path or a bare application name.
    std::optional<std::string> applicationPath{};
    std::vector<ContextRule> rules{};
    std::optional<std::string> editorRect{};

    friend bool operator==(const Context&, const Context&) = default;
};

void to_json(Json& out, ContextType type);
void from_json(const Json& in, ContextType& type);
void to_json(Json& out, ContextRuleType type);
void from_json(const Json& in, ContextRuleType& type);
void to_json(Json& out, const ContextRule& rule);
void from_json(const Json& in, ContextRule& rule);
void to_json(Json& out, const Context& context);
void from_json(const Json& in, Context& context);

}  // namespace qivra
