#pragma once

#include <map>
#include <string>

#include "models/EntityID.h"
#include "models/json/DateCoding.h"
#include "models/store/DataStore.h"

namespace qivra {

// The support report: the structure of the user's library (which records
// exist, how they link, which hotkeys are defined, a few settings, facts
// about the machine) without names, parameters, paths or rule values,
// unless the user asks for the contents too.
class ShortcutSupportReport {
public:
    // The report's bytes (pretty-printed JSON, keys in ascending order).
    // Throws EncodingError when a value cannot be written.
    static std::string data(const DataStore& from, bool includeShortcutContents,
                            const std::map<std::string, std::string>& environment,
                            const EntityIDSet& activeContextIDs, Date now);
};

}  // namespace qivra
