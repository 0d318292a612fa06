#pragma once

#include <array>
#include <memory>
#include <string>

#include "models/json/Fields.h"

namespace qivra {

// Free texts in which a shortcut's author says what it is for, needs and
// does. Descriptive only: nothing runs or is blocked because of it.
//
// Most shortcuts have no note, so the ten texts live in one block made when
// the first is set; copies of a note share it (a text set later gives the
// note a block of its own).
class ShortcutCreatorNote {
public:
    enum class Text {
        note,
        purpose,
        requirements,
        expectedResult,
        sideEffectsAndPermissions,
        failureRecovery,
        provenance,
        creatorName,
        lastVerifiedVersion,
        lastVerifiedDate,
    };
    static constexpr std::size_t textCount = 10;
    using Texts = std::array<std::string, textCount>;

    ShortcutCreatorNote() = default;
    explicit ShortcutCreatorNote(Texts texts);

    // The ten texts in order, with their JSON keys.
    struct Field {
        const char* key;
        Text text;
    };
    static const std::array<Field, textCount>& fields();

    const std::string& text(Text which) const;
    void setText(Text which, std::string value);

    // Every field blank (white space and line breaks only).
    bool isEmpty() const;
    // The ten fields joined by single spaces, untrimmed.
    std::string searchableText() const;
    // Fills each blank field from `from` where that one is not blank;
    // whether anything changed.
    bool fillEmptyFields(const ShortcutCreatorNote& from);

    friend bool operator==(const ShortcutCreatorNote& a, const ShortcutCreatorNote& b);

private:
    std::shared_ptr<const Texts> texts_;  // none while every text is empty
};

// All ten keys are required, and all ten are always written.
void encodeFields(coding::Fields& out, const ShortcutCreatorNote& note);
void from_json(const Json& in, ShortcutCreatorNote& note);

}  // namespace qivra
