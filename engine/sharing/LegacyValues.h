#pragma once

// Typed reads of the earlier product's property-list values. A value of
// another type, or a number that does not fit the type, counts as absent:
// identifiers only from finite whole numbers in 0...4294967295, integers
// only from values within the signed 64-bit range, decimals only from
// finite values. Nothing here throws.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/AnyCodable.h"
#include "models/EntityID.h"
#include "models/PlainValue.h"

namespace qivra::legacy {

using Record = PlainValue::Map;

// The member `key` of `record`, or nullptr.
const PlainValue* member(const Record& record, std::string_view key);

std::optional<std::uint32_t> identifierValue(const PlainValue& value);
std::optional<std::int64_t> integerValue(const PlainValue& value);

std::optional<EntityID> identifier(const Record& record, std::string_view key);
std::optional<std::int64_t> integer(const Record& record, std::string_view key);
std::optional<bool> flag(const Record& record, std::string_view key);
std::optional<float> decimal(const Record& record, std::string_view key);
std::optional<std::string> text(const Record& record, std::string_view key);
std::optional<Bytes> bytes(const Record& record, std::string_view key);
const Record* dictionary(const Record& record, std::string_view key);
// An array whose every element is a dictionary; nothing when one is not.
std::optional<std::vector<const Record*>> recordList(const PlainValue* value);
std::optional<std::vector<const Record*>> recordList(const Record& record, std::string_view key);
// An array whose every element is an integer.
std::optional<std::vector<std::int64_t>> integerList(const Record& record, std::string_view key);

// A parameter value carried over as it is, except that numbers JSON cannot
// hold (NaN, infinity) become null: the data file must stay writable.
AnyCodable anyValue(const PlainValue& value);
AnyCodableMap anyValues(const Record& record);

}  // namespace qivra::legacy
