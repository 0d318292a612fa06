#include "models/json/Coding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/text/JsonNesting.h"

namespace qivra::coding {

Json parseJson(std::string_view text, int maxDepth) {
    if (qivra::platform::jsonNestsDeeperThan(text,
                                             static_cast<std::size_t>(std::max(maxDepth, 0)))) {
        throw DecodingError(
            "", "The data is nested more than " + std::to_string(maxDepth) + " levels deep.");
    }
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw DecodingError("", std::string("The data isn't valid JSON: ") + error.what());
    }
}

std::string_view kindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "number";
        case Json::value_t::string:
            return "string";
        case Json::value_t::array:
            return "array";
        case Json::value_t::object:
            return "dictionary";
        default:
            return "unsupported value";
    }
}

void typeMismatch(std::string_view expected, const Json& found) {
    kindMismatch(expected, kindName(found));
}

void kindMismatch(std::string_view expected, std::string_view foundKind) {
    throw DecodingError("", "Expected to decode " + std::string(expected) + " but found " +
                                std::string(foundKind) + " instead.");
}

void numberOutOfRange(const Json& found, std::string_view type) {
    throw DecodingError(
        "", "Parsed JSON number <" + found.dump() + "> does not fit in " + std::string(type) + ".");
}

void expectObject(const Json& value) {
    if (!value.is_object()) typeMismatch("dictionary", value);
}

void decode(const Json& value, bool& out) {
    if (!value.is_boolean()) typeMismatch("bool", value);
    out = value.get<bool>();
}

void decode(const Json& value, std::string& out) {
    if (!value.is_string()) typeMismatch("string", value);
    out = value.get_ref<const std::string&>();
}

void decode(const Json& value, double& out) {
    if (!value.is_number()) typeMismatch("double", value);
    out = value.get<double>();
}

void decode(const Json& value, float& out) {
    double wide = 0;
    decode(value, wide);
    // Past FLT_MAX by half a step or more the number would round to infinity.
    static const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (!(std::fabs(wide) < limit)) numberOutOfRange(value, "float");
    out = static_cast<float>(wide);
}

void decode(const Json& value, Bytes& out) {
    std::string text;
    decode(value, text);
    auto bytes = base64Decode(text);
    if (!bytes) throw DecodingError("", "Encountered Data is not valid Base64.");
    out = std::move(*bytes);
}

std::string indexComponent(std::size_t index) {
    std::string component = "[";
    component += std::to_string(index);
    component += ']';
    return component;
}

const Json* member(const Json& object, std::string_view key) {
    expectObject(object);
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

void missingKey(std::string_view key) {
    throw DecodingError(std::string(key),
                        "No value associated with key \"" + std::string(key) + "\".");
}

Json encode(double value) {
    if (!std::isfinite(value))
        throw EncodingError("Unable to encode " + std::to_string(value) +
                            " directly in JSON: the number is not finite.");
    return value;
}

Json encode(float value) {
    if (!std::isfinite(value))
        throw EncodingError("Unable to encode " + std::to_string(value) +
                            " directly in JSON: the number is not finite.");
    // The shortest text of the float, widened, prints as that same text.
    char text[32];
    auto result = std::to_chars(std::begin(text), std::end(text), value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

Json encode(const Bytes& value) {
    return base64Encode(value);
}

void invalidRawValue(std::string_view typeName, const Json& raw) {
    const bool text = raw.is_string();
    throw DecodingError("", "Cannot initialize " + std::string(typeName) + " from invalid " +
                                (text ? "String" : "Int") + " value " +
                                (text ? raw.get<std::string>() : raw.dump()));
}

std::string_view payloadCase(const Json& object, std::span<const std::string_view> cases) {
    expectObject(object);
    std::string_view found;
    int count = 0;
    for (std::string_view name : cases) {
        if (object.contains(name)) {
            found = name;
            ++count;
        }
    }
    if (count != 1) throw DecodingError("", "Invalid number of keys found, expected one.");
    return found;
}

void expectPayloadless(const Json& object, std::string_view name) {
    try {
        expectObject(object.at(std::string(name)));
    } catch (const DecodingError& error) {
        throw error.within(name);
    }
}

}  // namespace qivra::coding
