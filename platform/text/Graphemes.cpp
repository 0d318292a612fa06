#include "platform/text/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

namespace qivra::platform {

namespace {

// The boundaries of at most the first `limit` clusters.
std::vector<std::size_t> boundariesUpTo(std::string_view text, std::size_t limit) {
    // One prototype; clones are cheap and each caller gets its own.
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::BreakIterator>(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }();
    std::vector<std::size_t> bounds{0};
    if (text.empty()) return bounds;
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> characters(prototype->clone());
    if (U_FAILURE(status) || !characters) {
        utext_close(utext);
        bounds.push_back(text.size());
        return bounds;
    }
    characters->setText(utext, status);
    for (int32_t at = characters->next(); at != icu::BreakIterator::DONE && bounds.size() <= limit;
         at = characters->next())
        bounds.push_back(static_cast<std::size_t>(at));
    utext_close(utext);
    if (bounds.back() != text.size() && bounds.size() <= limit) bounds.push_back(text.size());
    return bounds;
}

}  // namespace

std::vector<std::size_t> graphemeBoundaries(std::string_view text) {
    return boundariesUpTo(text, text.size());
}

std::size_t graphemeCount(std::string_view text) {
    return graphemeBoundaries(text).size() - 1;
}

bool hasMoreGraphemesThan(std::string_view text, std::size_t count) {
    // Every cluster takes at least one byte.
    return text.size() > count && boundariesUpTo(text, count + 1).size() > count + 1;
}

std::string graphemePrefix(std::string_view text, std::size_t count) {
    if (text.size() <= count) return std::string(text);
    const auto bounds = boundariesUpTo(text, count + 1);
    if (count + 1 >= bounds.size()) return std::string(text);
    return std::string(text.substr(0, bounds[count]));
}

}  // namespace qivra::platform
