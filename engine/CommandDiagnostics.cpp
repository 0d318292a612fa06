#include "engine/CommandDiagnostics.h"

#include <charconv>
#include <variant>

namespace qivra {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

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
    return std::visit(
        Overloaded{
            [](const std::string& text) { return "string(\"" + text + "\")"; },
            [](std::int64_t number) { return "int(" + std::to_string(number) + ")"; },
            [](double number) { return "double(" + shortestDouble(number) + ")"; },
            [](bool flag) { return std::string(flag ? "bool(true)" : "bool(false)"); },
            [](const Bytes& bytes) { return "data(" + std::to_string(bytes.size()) + " bytes)"; },
            [](const AnyCodable::Array& array) {
                std::string out = "array([";
                for (std::size_t i = 0; i < array.size(); ++i)
                    out += (i ? ", " : "") + printedForm(array[i]);
                return out + "])";
            },
            [](const AnyCodable::Dictionary& dictionary) {
                std::string out = "dictionary([";
                for (const auto& [key, element] : dictionary)
                    out += (out.size() > 12 ? ", \"" : "\"") + key + "\": " + printedForm(element);
                return out + "])";
            },
            [](AnyCodable::Null) { return std::string("null"); },
        },
        value.storage());
}

}  // namespace qivra
