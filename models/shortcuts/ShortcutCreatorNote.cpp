#include "models/shortcuts/ShortcutCreatorNote.h"

#include "models/text/UnicodeText.h"

namespace qivra {

namespace {

bool allEmpty(const ShortcutCreatorNote::Texts& texts) {
    for (const auto& text : texts)
        if (!text.empty()) return false;
    return true;
}

}  // namespace

ShortcutCreatorNote::ShortcutCreatorNote(Texts texts) {
    if (!allEmpty(texts)) texts_ = std::make_shared<const Texts>(std::move(texts));
}

const std::array<ShortcutCreatorNote::Field, ShortcutCreatorNote::textCount>&
ShortcutCreatorNote::fields() {
    static const std::array<Field, textCount> all{{
        {"note", Text::note},
        {"purpose", Text::purpose},
        {"requirements", Text::requirements},
        {"expectedResult", Text::expectedResult},
        {"sideEffectsAndPermissions", Text::sideEffectsAndPermissions},
        {"failureRecovery", Text::failureRecovery},
        {"provenance", Text::provenance},
        {"creatorName", Text::creatorName},
        {"lastVerifiedVersion", Text::lastVerifiedVersion},
        {"lastVerifiedDate", Text::lastVerifiedDate},
    }};
    return all;
}

const std::string& ShortcutCreatorNote::text(Text which) const {
    static const std::string none;
    return texts_ ? (*texts_)[static_cast<std::size_t>(which)] : none;
}

void ShortcutCreatorNote::setText(Text which, std::string value) {
    if (text(which) == value) return;
    Texts texts = texts_ ? *texts_ : Texts{};
    texts[static_cast<std::size_t>(which)] = std::move(value);
    *this = ShortcutCreatorNote(std::move(texts));
}

bool ShortcutCreatorNote::isEmpty() const {
    for (const auto& field : fields())
        if (!text::isBlank(text(field.text))) return false;
    return true;
}

std::string ShortcutCreatorNote::searchableText() const {
    std::string joined;
    for (const auto& field : fields()) {
        if (field.text != fields().front().text) joined += ' ';
        joined += text(field.text);
    }
    return joined;
}

bool ShortcutCreatorNote::fillEmptyFields(const ShortcutCreatorNote& from) {
    bool changed = false;
    for (const auto& field : fields()) {
        if (!text::isBlank(text(field.text)) || text::isBlank(from.text(field.text))) continue;
        setText(field.text, from.text(field.text));
        changed = true;
    }
    return changed;
}

bool operator==(const ShortcutCreatorNote& a, const ShortcutCreatorNote& b) {
    if (a.texts_ == b.texts_) return true;
    for (const auto& field : ShortcutCreatorNote::fields())
        if (a.text(field.text) != b.text(field.text)) return false;
    return true;
}

void encodeFields(coding::Fields& out, const ShortcutCreatorNote& note) {
    for (const auto& field : ShortcutCreatorNote::fields())
        coding::put(out, field.key, note.text(field.text));
}

void from_json(const Json& in, ShortcutCreatorNote& note) {
    ShortcutCreatorNote::Texts texts;
    for (const auto& field : ShortcutCreatorNote::fields())
        texts[static_cast<std::size_t>(field.text)] = coding::required<std::string>(in, field.key);
    note = ShortcutCreatorNote(std::move(texts));
}

}  // namespace qivra
