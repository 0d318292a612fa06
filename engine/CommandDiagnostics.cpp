#include "engine/CommandDiagnostics.h"

#include <charconv>
#include <variant>

namespace qivra {

namespace {

std::string shortestDouble(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("nan");
}

}  // namespace

std::string quotedKeys(const ActionData& data) {
    std::string list = "[";
    for (const auto& [key, value] : data)
        list += (list.size() > 1 ? ", \"" : "\"") + key + "\"";
    return list + "]";
}

std::string printedForm(const AnyCodable& value) {
    switch (value.kind()) {
        case AnyCodable::Kind::String:
            return "string(\"" + *value.stringValue() + "\")";
        case AnyCodable::Kind::Int:
            return "int(" + std::to_string(*value.intValue()) + ")";
        case AnyCodable::Kind::Double:
            return "double(" + shortestDouble(*value.doubleValue()) + ")";
        case AnyCodable::Kind::Bool:
            return *value.boolValue() ? "bool(true)" : "bool(false)";
        case AnyCodable::Kind::Data:
            return "data(" + std::to_string(value.dataValue()->size()) + " bytes)";
        case AnyCodable::Kind::Array: {
            std::string out;
            for (const auto& element : *value.arrayIf())
                out += (out.empty() ? "" : ", ") + printedForm(element);
            return "array([" + out + "])";
        }
        case AnyCodable::Kind::Dictionary: {
            std::string out;
            for (const auto& [key, element] : *value.dictionaryIf())
                out += (out.empty() ? "\"" : ", \"") + key + "\": " + printedForm(element);
            return "dictionary([" + out + "])";
        }
        case AnyCodable::Kind::Null:
            return "null";
    }
    return "null";
}

}  // namespace qivra
