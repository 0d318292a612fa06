#pragma once

#include <cstdint>
#include <string>

#include "editor/Binding.h"
#include "models/commands/Action.h"

namespace qivra::editor {

// The binding of one command's whole parameter map: every write replaces the
// map in one assignment.
using DataBinding = Binding<ActionData>;

// The bindings of one control to one entry of the map. A read gives the
// default when the key is missing or holds no usable value of the control's
// type, and never writes; a write stores the control's type under exactly
// that key and leaves every other key alone. No binding ever removes a key.
//   string: a string only;
//   int:    whatever AnyCodable::intValue reads (int, bool, finite double cut
//           toward zero, a decimal string);
//   double: an int, a double, or a bool as 1.0 or 0.0 (strings are not parsed);
//           NaN and infinity are never written (the data file cannot hold them);
//   bool:   a bool, or an int (non-zero is true);
//   uint:   as int, but a negative number reads as the default; a value above
//           the largest signed integer is never written (the entry stays).
Binding<std::string> stringBinding(DataBinding data, std::string key, std::string fallback);
Binding<std::int64_t> intBinding(DataBinding data, std::string key, std::int64_t fallback);
Binding<double> doubleBinding(DataBinding data, std::string key, double fallback);
Binding<bool> boolBinding(DataBinding data, std::string key, bool fallback);
Binding<std::uint64_t> uintBinding(DataBinding data, std::string key, std::uint64_t fallback);

// The reads behind the bindings, for callers holding the map itself.
std::string readString(const ActionData& data, const std::string& key, const std::string& fallback);
std::int64_t readInt(const ActionData& data, const std::string& key, std::int64_t fallback);
double readDouble(const ActionData& data, const std::string& key, double fallback);
bool readBool(const ActionData& data, const std::string& key, bool fallback);
std::uint64_t readUint(const ActionData& data, const std::string& key, std::uint64_t fallback);

// Stores `value` under `key` through `data` in one assignment.
void writeEntry(const DataBinding& data, const std::string& key, AnyCodable value);

}  // namespace qivra::editor
