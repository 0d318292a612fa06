#pragma once

#include <array>
#include <string>

#include "models/json/Fields.h"

namespace qivra {

// Free texts in which a shortcut's author says what it is for, needs and
// does. Descriptive only: nothing runs or is blocked because of it.
struct ShortcutCreatorNote {
    std::string note{};
    std::string purpose{};
    std::string requirements{};
    std::string expectedResult{};
    std::string sideEffectsAndPermissions{};
    std::string failureRecovery{};
    std::string provenance{};
    std::string creatorName{};
    std::string lastVerifiedVersion{};
    std::string lastVerifiedDate{};

    // The ten fields in order, with their JSON keys.
    struct Field {
        const char* key;
        std::string ShortcutCreatorNote::*text;
    };
    static const std::array<Field, 10>& fields();

    // Every field blank (white space and line breaks only).
    bool isEmpty() const;
    // The ten fields joined by single spaces, untrimmed.
    std::string searchableText() const;
    // Fills each blank field from `from` where that one is not blank;
    // whether anything changed.
    bool fillEmptyFields(const ShortcutCreatorNote& from);

    friend bool operator==(const ShortcutCreatorNote&, const ShortcutCreatorNote&) = default;
};

// All ten keys are required, and all ten are always written.
void encodeFields(coding::Fields& out, const ShortcutCreatorNote& note);
void decodeFields(coding::FieldReader& in, ShortcutCreatorNote& note);
void from_json(const Json& in, ShortcutCreatorNote& note);

}  // namespace qivra
