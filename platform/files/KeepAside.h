#pragma once

#include <filesystem>
#include <string_view>

#include "platform/time/Clock.h"

namespace qivra::platform {

// Moves a document that cannot be decoded out of the way before anything can
// replace it, so the user's data is never lost to a default. The new name
// sits in the same folder and carries `reason` and the time in UTC:
// "DataStore.json" becomes "DataStore.undecodable-20260101T093000Z.json"
// (with "-2", "-3"... added when that name is taken). An existing file is
// never overwritten. Returns the new path; throws std::system_error when the
// file cannot be moved.
std::filesystem::path keepAside(const std::filesystem::path& file, TimePoint now,
                                std::string_view reason = "undecodable");

}  // namespace qivra::platform
