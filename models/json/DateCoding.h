#pragma once

// Dates in the records that carry them (skills, channel messages) are ISO
// 8601 text in UTC with whole seconds, the form of the exchange files.

#include <optional>
#include <string_view>

#include "models/json/Coding.h"
#include "platform/time/Clock.h"

namespace qivra {

using Date = platform::TimePoint;

namespace coding {

// A date key the record cannot do without: missing, null, or text that is
// no ISO 8601 date fails.
Date requiredDate(const Json& object, std::string_view key);
// A date that may be absent: missing or null gives nothing.
std::optional<Date> dateIfPresent(const Json& object, std::string_view key);

void putDate(Json& object, std::string_view key, Date date);
void putDateIfPresent(Json& object, std::string_view key, const std::optional<Date>& date);

}  // namespace coding
}  // namespace qivra
