#pragma once

#include <array>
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

template <>
struct coding::RawCoding<ContextType> {
    static constexpr std::string_view typeName = "ContextType";
    static constexpr std::array<RawCase<ContextType, int>, 5> cases{{
        {ContextType::anyAppActivated, 0},
        {ContextType::appActivated, 1},
        {ContextType::appDeactivated, 2},
        {ContextType::appRunning, 3},
        {ContextType::appNotRunning, 4},
    }};
};

template <>
struct coding::RawCoding<ContextRuleType> {
    static constexpr std::string_view typeName = "ContextRuleType";
    static constexpr std::array<RawCase<ContextRuleType, int>, 2> cases{{
        {ContextRuleType::noKeyCombo, 0},
        {ContextRuleType::excludeKeyCombo, 1},
    }};
};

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

void encodeFields(coding::Fields& out, const ContextRule& rule);
void decodeFields(coding::FieldReader& in, ContextRule& rule);
void from_json(const Json& in, ContextRule& rule);
void encodeFields(coding::Fields& out, const Context& context);
void decodeFields(coding::FieldReader& in, Context& context);
void from_json(const Json& in, Context& context);

}  // namespace qivra
