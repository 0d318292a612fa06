#include "models/json/Iso8601.h"

#include <cstdio>

namespace qivra {
namespace {

using namespace std::chrono;

// The number written with exactly `digits` ASCII digits at text[at...].
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string iso8601String(system_clock::time_point time) {
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date(day);
    const hh_mm_ss clock(seconds - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()));
    return text;
}

std::optional<system_clock::time_point> parseIso8601(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss then Z or ±HH:mm
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    auto y = digitsAt(text, 0, 4);
    auto mo = digitsAt(text, 5, 2);
    auto d = digitsAt(text, 8, 2);
    auto h = digitsAt(text, 11, 2);
    auto mi = digitsAt(text, 14, 2);
    auto s = digitsAt(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    const year_month_day date{year(*y), month(unsigned(*mo)), day(unsigned(*d))};
    if (!date.ok()) return std::nullopt;

    minutes offset{0};
    std::string_view zone = text.substr(19);
    if (zone != "Z") {
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':')
            return std::nullopt;
        auto oh = digitsAt(zone, 1, 2);
        auto om = digitsAt(zone, 4, 2);
        if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
        offset = hours(*oh) + minutes(*om);
        if (zone[0] == '-') offset = -offset;
    }
    const sys_seconds at = sys_days(date) + hours(*h) + minutes(*mi) + seconds(*s) - offset;
    // The clock counts nanoseconds, which covers only the years 1678 to 2262.
    constexpr auto earliest = ceil<seconds>(system_clock::time_point::min());
    constexpr auto latest = floor<seconds>(system_clock::time_point::max());
    if (at < earliest || at > latest) return std::nullopt;
    return time_point_cast<system_clock::duration>(at);
}

std::optional<system_clock::time_point> parseIso8601WithFraction(std::string_view text) {
    constexpr std::size_t point = 19;
    if (text.size() <= point || text[point] != '.') return std::nullopt;
    std::size_t end = point + 1;
    nanoseconds fraction{0};
    long long scale = 100'000'000;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        if (end - point > 9) return std::nullopt;
        fraction += nanoseconds((text[end] - '0') * scale);
        scale /= 10;
        ++end;
    }
    if (end == point + 1) return std::nullopt;
    std::string whole(text.substr(0, point));
    whole.append(text.substr(end));
    const auto seconds = parseIso8601(whole);
    if (!seconds || *seconds > system_clock::time_point::max() - fraction) return std::nullopt;
    return *seconds + duration_cast<system_clock::duration>(fraction);
}

}  // namespace qivra
