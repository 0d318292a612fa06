#include "models/json/DateCoding.h"

#include "models/json/Iso8601.h"

namespace qivra::coding {
namespace {

Date dateFromText(const std::string& text, std::string_view key) {
    auto date = parseIso8601(text);
    if (!date)
        throw DecodingError(std::string(key), "Expected date string to be ISO8601-formatted.");
    return *date;
}

}  // namespace

Date requiredDate(const Json& object, std::string_view key) {
    return dateFromText(required<std::string>(object, key), key);
}

std::optional<Date> dateIfPresent(const Json& object, std::string_view key) {
    auto text = ifPresent<std::string>(object, key);
    if (!text) return std::nullopt;
    return dateFromText(*text, key);
}

void putDate(Json& object, std::string_view key, Date date) {
    put(object, key, iso8601String(date));
}

void putDateIfPresent(Json& object, std::string_view key, const std::optional<Date>& date) {
    if (date) putDate(object, key, *date);
}

}  // namespace qivra::coding
