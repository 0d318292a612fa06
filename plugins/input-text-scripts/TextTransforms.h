#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

#include "models/AnyCodable.h"

namespace qivra::plugins {

// The catalogue of text transforms and the pure function that applies one.
// Pure and stateless: any thread may call it.
struct TextTransforms {
    enum class Transform {
        regexReplace,
        uppercase,
        lowercase,
        titleCase,
        trimWhitespace,
        reverse,
        urlEncode,
        urlDecode,
        base64Encode,
        base64Decode,
        countCharacters,
        countWords,
        countLines,
        sortLines,
        removeDuplicates,
        prettifyJSON,
        regexExtract,
    };
    static constexpr int transformCount = 17;

    // A transform that cannot give a result; the message is for the user.
    struct TransformError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static std::optional<Transform> fromRaw(std::int64_t raw);
    static const char* title(Transform transform);
    static bool usesPattern(Transform transform);
    static bool isCount(Transform transform);
    // Every transform, in raw-value order.
    static std::array<Transform, transformCount> allCases();

    // A stored name (any case, punctuation ignored) or number.
    static std::optional<Transform> named(std::string_view name);
    // "actionType" as a number, else "transform" as a name or number, else
    // regexReplace.
    static std::optional<Transform> resolvedTransform(const AnyCodableMap& data);

    // Throws TransformError with the user's sentence, or
    // platform::RegexStopped when `stop` ends a runaway pattern.
    static std::string apply(Transform transform, std::string_view text, std::string_view pattern,
                             std::string_view replacement, std::stop_token stop = {});
    // Resolves the transform and reads "pattern" and "replacement" from `data`.
    static std::string transform(std::string_view text, const AnyCodableMap& data,
                                 std::stop_token stop = {});
};

}  // namespace qivra::plugins
