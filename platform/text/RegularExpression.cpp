#include "platform/text/RegularExpression.h"

#include <unicode/regex.h>

namespace qivra::platform {

namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// What a match's callback watches. ICU's replaceAll drops the status of a
// stopped match, so the callback notes that it ended one.
struct Watch {
    std::stop_token stop;
    bool ended = false;
};

// ICU calls this every few thousand steps of a match; false ends it.
UBool keepMatching(const void* context, int32_t) {
    auto* watch = static_cast<Watch*>(const_cast<void*>(context));
    watch->ended = watch->stop.stop_requested();
    return !watch->ended;
}

// A matcher over `text` that reports to `watch`; both must outlive it.
std::unique_ptr<icu::RegexMatcher> matcherFor(const icu::RegexPattern& pattern,
                                              const icu::UnicodeString& text, Watch& watch) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
    if (U_FAILURE(status)) throw RegexFailed(u_errorName(status));
    if (watch.stop.stop_possible()) matcher->setMatchCallback(keepMatching, &watch, status);
    return matcher;
}

void check(UErrorCode status, const Watch& watch) {
    if (watch.ended || status == U_REGEX_STOPPED_BY_CALLER) throw RegexStopped();
    if (U_FAILURE(status)) throw RegexFailed(u_errorName(status));
}

}  // namespace

RegularExpression::RegularExpression(std::unique_ptr<icu::RegexPattern> pattern)
    : pattern_(std::move(pattern)) {}
RegularExpression::~RegularExpression() = default;
RegularExpression::RegularExpression(RegularExpression&&) noexcept = default;
RegularExpression& RegularExpression::operator=(RegularExpression&&) noexcept = default;

bool RegularExpression::finds(std::string_view text, std::stop_token stop) const {
    return firstMatch(text, std::move(stop)).has_value();
}

std::optional<std::string> RegularExpression::firstMatch(std::string_view text,
                                                         std::stop_token stop) const {
    const auto subject = unicode(text);
    Watch watch{std::move(stop)};
    auto matcher = matcherFor(*pattern_, subject, watch);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(status);
    check(status, watch);
    if (!found) return std::nullopt;
    const auto match = matcher->group(status);
    check(status, watch);
    return utf8(match);
}

std::string RegularExpression::replacingAll(std::string_view text, std::string_view replacement,
                                            std::stop_token stop) const {
    const auto subject = unicode(text);
    Watch watch{std::move(stop)};
    auto matcher = matcherFor(*pattern_, subject, watch);
    UErrorCode status = U_ZERO_ERROR;
    const auto result = matcher->replaceAll(unicode(replacement), status);
    check(status, watch);
    return utf8(result);
}

std::variant<RegularExpression, std::string> makeRegularExpression(
    std::string_view pattern, RegularExpression::Options options) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(unicode(pattern), options, where, status));
    if (U_FAILURE(status))
        return std::string(u_errorName(status)) + " at offset " + std::to_string(where.offset);
    return RegularExpression(std::move(compiled));
}

}  // namespace qivra::platform
