#include "models/shortcuts/ShortcutCreatorNote.h"

#include "models/text/UnicodeText.h"

namespace qivra {

const std::array<ShortcutCreatorNote::Field, 10>& ShortcutCreatorNote::fields() {
    static const std::array<Field, 10> all{{
        {"note", &ShortcutCreatorNote::note},
        {"purpose", &ShortcutCreatorNote::purpose},
        {"requirements", &ShortcutCreatorNote::requirements},
        {"expectedResult", &ShortcutCreatorNote::expectedResult},
        {"sideEffectsAndPermissions", &ShortcutCreatorNote::sideEffectsAndPermissions},
        {"failureRecovery", &ShortcutCreatorNote::failureRecovery},
        {"provenance", &ShortcutCreatorNote::provenance},
        {"creatorName", &ShortcutCreatorNote::creatorName},
        {"lastVerifiedVersion", &ShortcutCreatorNote::lastVerifiedVersion},
        {"lastVerifiedDate", &ShortcutCreatorNote::lastVerifiedDate},
    }};
    return all;
}

bool ShortcutCreatorNote::isEmpty() const {
    for (const auto& field : fields())
        if (!text::isBlank(this->*field.text)) return false;
    return true;
}

std::string ShortcutCreatorNote::searchableText() const {
    std::string joined;
    for (const auto& field : fields()) {
        if (field.text != fields().front().text) joined += ' ';
        joined += this->*field.text;
    }
    return joined;
}

bool ShortcutCreatorNote::fillEmptyFields(const ShortcutCreatorNote& from) {
    bool changed = false;
    for (const auto& field : fields()) {
        if (!text::isBlank(this->*field.text) || text::isBlank(from.*field.text)) continue;
        this->*field.text = from.*field.text;
        changed = true;
    }
    return changed;
}

void encodeFields(coding::Fields& out, const ShortcutCreatorNote& note) {
    for (const auto& field : ShortcutCreatorNote::fields())
        coding::put(out, field.key, note.*field.text);
}

void decodeFields(coding::FieldReader& in, ShortcutCreatorNote& note) {
    for (const auto& field : ShortcutCreatorNote::fields())
        in.required(field.key, note.*field.text);
}

void from_json(const Json& in, ShortcutCreatorNote& note) {
    coding::readFields(in, note);
}

}  // namespace qivra
