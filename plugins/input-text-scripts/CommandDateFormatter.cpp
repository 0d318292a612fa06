#include "plugins/input-text-scripts/CommandDateFormatter.h"

#include <charconv>
#include <map>

#include "platform/text/Graphemes.h"
#include "platform/text/RegularExpression.h"

namespace qivra::plugins {

namespace {

using platform::DateStyle;
using platform::LocalCalendar;

// The %-codes that map onto a Unicode pattern.
const std::map<std::string, std::string, std::less<>>& patternsByCode() {
    static const std::map<std::string, std::string, std::less<>> table = {
        {"a", "EEE"}, {"A", "EEEE"}, {"b", "MMM"}, {"B", "MMMM"}, {"d", "dd"}, {"e", "d"},
        {"F", "SSS"}, {"H", "HH"},   {"I", "hh"},  {"j", "DDD"},  {"m", "MM"}, {"M", "mm"},
        {"p", "a"},   {"S", "ss"},   {"y", "yy"},  {"Y", "yyyy"}, {"Z", "z"},  {"z", "xx"},
    };
    return table;
}

// Codes whose value the flag 1 prints without leading zeros.
bool isNumericCode(std::string_view code) {
    return code.size() == 1 && std::string_view("dHIjmMS").find(code[0]) != std::string_view::npos;
}

// `text` as a decimal integer (optional sign, digits only) without leading
// zeros; unchanged when it is no such number.
std::string withoutLeadingZeros(const std::string& text) {
    std::string_view digits = text;
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return text;
    return std::to_string(negative ? -value : value);
}

// One of our own patterns, compiled once.
platform::RegularExpression builtIn(const char* pattern) {
    return std::get<platform::RegularExpression>(platform::makeRegularExpression(pattern));
}

std::string formatPercent(platform::TimePoint date, std::string_view format,
                          platform::DateSettings where) {
    where.gregorian = true;
    const auto bounds = platform::graphemeBoundaries(format);
    auto character = [&](std::size_t i) {
        return format.substr(bounds[i], bounds[i + 1] - bounds[i]);
    };
    const std::size_t count = bounds.size() - 1;
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (character(i) != "%") {
            out += character(i);
            continue;
        }
        const std::size_t start = i;
        if (i + 1 == count) {
            out += '%';
            break;
        }
        bool noLeadingZeros = false;
        if (character(i + 1) == "1") {
            noLeadingZeros = true;
            ++i;
            if (i + 1 == count) {
                out += "%1";
                break;
            }
        }
        const std::string_view code = character(++i);
        if (code == "%") {
            out += '%';
        } else if (code == "w") {
            out += std::to_string(LocalCalendar::weekday(date, where) - 1);
        } else if (code == "y" && noLeadingZeros) {
            out += std::to_string(LocalCalendar::year(date, where) % 100);
        } else if (code == "x") {
            out += LocalCalendar::format(DateStyle::shortStyle, DateStyle::none, date, where);
        } else if (code == "X") {
            out += LocalCalendar::format(DateStyle::none, DateStyle::mediumStyle, date, where);
        } else if (code == "c") {
            out +=
                LocalCalendar::format(DateStyle::shortStyle, DateStyle::mediumStyle, date, where);
        } else if (auto found = patternsByCode().find(code); found != patternsByCode().end()) {
            std::string text = LocalCalendar::format(found->second, date, where);
            out += noLeadingZeros && isNumericCode(code) ? withoutLeadingZeros(text) : text;
        } else {
            out += format.substr(bounds[start], bounds[i + 1] - bounds[start]);
        }
    }
    return out;
}

}  // namespace

bool CommandDateFormatter::isPercentFormat(std::string_view format) {
    static const auto quotedLiteral = builtIn("'(?:[^']|'')*'");
    static const auto percentCode = builtIn("%1?[aAbBcdeFHIjmMpSwxXyYZz%]");
    try {
        return percentCode.finds(quotedLiteral.replacingAll(format, ""));
    } catch (const platform::RegexFailed&) {
        return false;  // a format too long for the matcher's stack is no %-format
    }
}

std::string CommandDateFormatter::string(platform::TimePoint date, std::string_view format,
                                         const platform::DateSettings& where) {
    if (!isPercentFormat(format)) return LocalCalendar::format(format, date, where);
    return formatPercent(date, format, where);
}

}  // namespace qivra::plugins
