#include "engine/protocol/SimdjsonParse.h"

#include <simdjson.h>

#include <cstdint>

namespace qivra::mcp {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

class Converter {
public:
    Converter(std::string_view text, int maximumDepth) : text_(text), maximumDepth_(maximumDepth) {}

    // `value` into `out`; `depth` counts the containers around it. False
    // when the text is not to be settled here.
    bool convert(element value, int depth, nlohmann::json& out) {
        if (depth > maximumDepth_) return false;
        switch (value.type()) {
            case element_type::ARRAY: {
                out = nlohmann::json::array();
                simdjson::dom::array items;
                if (value.get_array().get(items) != simdjson::SUCCESS) return false;
                for (const element item : items) {
                    out.push_back(nullptr);
                    if (!convert(item, depth + 1, out.back())) return false;
                }
                return true;
            }
            case element_type::OBJECT: {
                out = nlohmann::json::object();
                simdjson::dom::object fields;
                if (value.get_object().get(fields) != simdjson::SUCCESS) return false;
                // Assigning in order keeps the last of duplicate keys.
                for (const auto field : fields)
                    if (!convert(field.value, depth + 1, out[std::string(field.key)])) return false;
                return true;
            }
            case element_type::INT64: {
                // nlohmann keeps integers without a minus sign unsigned.
                const std::int64_t number = value.get_int64().value_unsafe();
                if (number > 0) {
                    out = static_cast<std::uint64_t>(number);
                } else if (number < 0) {
                    out = number;
                } else {
                    if (mayHoldMinusZero()) return false;
                    out = std::uint64_t{0};
                }
                return true;
            }
            case element_type::UINT64:
                out = value.get_uint64().value_unsafe();
                return true;
            case element_type::DOUBLE:
                out = value.get_double().value_unsafe();
                return true;
            case element_type::STRING:
                out = std::string(value.get_string().value_unsafe());
                return true;
            case element_type::BOOL:
                out = value.get_bool().value_unsafe();
                return true;
            case element_type::NULL_VALUE:
                out = nullptr;
                return true;
        }
        return false;
    }

private:
    // Looked for once, at the first zero: "-0" anywhere in the text (in a
    // string too), which sends the text to nlohmann.
    bool mayHoldMinusZero() {
        if (!minusZero_) minusZero_ = text_.find("-0") != std::string_view::npos;
        return *minusZero_;
    }

    const std::string_view text_;
    const int maximumDepth_;
    std::optional<bool> minusZero_;
};

// One parser per thread keeps its buffers between messages; one that grew
// for an unusually large message is let go afterwards.
constexpr std::size_t keptCapacity = 4 * 1024 * 1024;

}  // namespace

std::optional<nlohmann::json> parseWithSimdjson(std::string_view text, int maximumDepth) {
    thread_local auto parser = std::make_unique<simdjson::dom::parser>();
    std::optional<nlohmann::json> result;
    element root;
    if (parser->parse(text.data(), text.size(), /*realloc_if_needed=*/true).get(root) ==
        simdjson::SUCCESS) {
        nlohmann::json value;
        if (Converter(text, maximumDepth).convert(root, 0, value)) result = std::move(value);
    }
    if (parser->capacity() > keptCapacity) parser = std::make_unique<simdjson::dom::parser>();
    return result;
}

}  // namespace qivra::mcp
