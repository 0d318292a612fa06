#pragma once

#include <map>
#include <string>

#include "platform/Environment.h"

namespace qivra::testing {

// An environment holding exactly `values`.
inline platform::Environment fakeEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto found = values.find(std::string(name));
        if (found == values.end() || found->second.empty()) return std::nullopt;
        return found->second;
    };
}

}  // namespace qivra::testing
