#pragma once

#include <string>

#include "models/json/Coding.h"

namespace qivra::testing {

template <class T>
T readJson(const std::string& text) {
    return coding::decodeValue<T>(Json::parse(text));
}

// The message of a failed read, or "read succeeded".
template <class T>
std::string readFailure(const std::string& text) {
    try {
        readJson<T>(text);
    } catch (const DecodingError& error) {
        return error.what();
    }
    return "read succeeded";
}

// Read, then written again.
template <class T>
Json rewritten(const std::string& text) {
    return coding::encode(readJson<T>(text));
}

}  // namespace qivra::testing
