#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace qivra::platform {

// A match was cut short because its stop token was requested.
struct RegexStopped : std::exception {
    const char* what() const noexcept override { return "The match was stopped."; }
};

// A match the engine could not finish (a replacement naming a missing
// group, a pattern too deep for its stack); the message is ICU's.
struct RegexFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A compiled ICU regular expression over UTF-8 text (invalid bytes read as
// U+FFFD). Every operation may be given a stop token: a runaway pattern is
// checked while it backtracks and ends with RegexStopped once a stop is
// requested. Immutable after construction, so any thread may use it.
class RegularExpression {
public:
    // ICU's flags (UREGEX_CASE_INSENSITIVE, …); 0 compiles as typed.
    using Options = std::uint32_t;

    ~RegularExpression();
    RegularExpression(RegularExpression&&) noexcept;
    RegularExpression& operator=(RegularExpression&&) noexcept;

    bool finds(std::string_view text, std::stop_token stop = {}) const;
    // The whole first match, or nothing.
    std::optional<std::string> firstMatch(std::string_view text, std::stop_token stop = {}) const;
    // Every match replaced by `replacement`, where $0, $1, … name groups
    // and a backslash quotes the next character.
    std::string replacingAll(std::string_view text, std::string_view replacement,
                             std::stop_token stop = {}) const;

private:
    friend std::variant<RegularExpression, std::string> makeRegularExpression(std::string_view,
                                                                              Options);
    explicit RegularExpression(std::unique_ptr<icu::RegexPattern> pattern);

    std::unique_ptr<icu::RegexPattern> pattern_;
};

// Compiles `pattern`; the compiler's description of the fault when it does
// not compile ("U_REGEX_MISMATCHED_PAREN at offset 1").
std::variant<RegularExpression, std::string> makeRegularExpression(
    std::string_view pattern, RegularExpression::Options options = 0);

}  // namespace qivra::platform
