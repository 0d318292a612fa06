#include "engine/LogEntry.h"

#include <cmath>

#include "models/json/Coding.h"
#include "platform/time/ReferenceDate.h"

namespace qivra {

void to_json(nlohmann::ordered_json& json, const LogEntry& entry) {
    json = nlohmann::ordered_json::object();
    json["id"] = entry.id.uuidString();
    json["date"] = platform::secondsSinceReferenceDate(entry.date);
    json["shortcutName"] = entry.shortcutName;
    json["message"] = entry.message;
    json["isError"] = entry.isError;
}

void from_json(const nlohmann::json& json, LogEntry& entry) {
    coding::expectObject(json);
    const auto id = platform::Uuid::fromString(coding::required<std::string>(json, "id"));
    if (!id) throw DecodingError("id", "Attempted to decode UUID from invalid UUID string.");
    const double date = coding::required<double>(json, "date");
    // The clock's time points end in 2262; a date past that would overflow.
    if (!(std::abs(date) < 8.0e9)) throw DecodingError("date", "Date out of range.");
    entry.id = *id;
    entry.date = platform::dateFromReferenceSeconds(date);
    entry.shortcutName = coding::required<std::string>(json, "shortcutName");
    entry.message = coding::required<std::string>(json, "message");
    entry.isError = coding::required<bool>(json, "isError");
}

}  // namespace qivra
