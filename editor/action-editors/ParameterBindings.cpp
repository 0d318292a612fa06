#include "editor/action-editors/ParameterBindings.h"

#include <cmath>
#include <limits>

namespace qivra::editor {

namespace {

const AnyCodable* entry(const ActionData& data, const std::string& key) {
    const auto found = data.find(key);
    return found == data.end() ? nullptr : &found->second;
}

template <class T, class Read, class Store>
Binding<T> bind(DataBinding data, std::string key, T fallback, Read read, Store store) {
    return {[data, key, fallback, read] { return read(data.get(), key, fallback); },
            [data, key, store](T value) { store(data, key, value); }};
}

}  // namespace

std::string readString(const ActionData& data, const std::string& key,
                       const std::string& fallback) {
    const auto* value = entry(data, key);
    const auto text = value ? value->stringValue() : std::nullopt;
    return text ? *text : fallback;
}

std::int64_t readInt(const ActionData& data, const std::string& key, std::int64_t fallback) {
    const auto* value = entry(data, key);
    return value ? value->intValue().value_or(fallback) : fallback;
}

double readDouble(const ActionData& data, const std::string& key, double fallback) {
    const auto* value = entry(data, key);
    if (!value) return fallback;
    switch (value->kind()) {
        case AnyCodable::Kind::Int:
            return static_cast<double>(*value->intValue());
        case AnyCodable::Kind::Double:
        case AnyCodable::Kind::Bool:
            return value->doubleValue().value_or(fallback);
        default:
            return fallback;
    }
}

bool readBool(const ActionData& data, const std::string& key, bool fallback) {
    const auto* value = entry(data, key);
    if (!value) return fallback;
    return value->boolValue().value_or(fallback);
}

std::uint64_t readUint(const ActionData& data, const std::string& key, std::uint64_t fallback) {
    const auto* value = entry(data, key);
    const auto number = value ? value->intValue() : std::nullopt;
    if (!number || *number < 0) return fallback;
    return static_cast<std::uint64_t>(*number);
}

void writeEntry(const DataBinding& data, const std::string& key, AnyCodable value) {
    auto map = data.get();
    map[key] = std::move(value);
    data.set(std::move(map));
}

Binding<std::string> stringBinding(DataBinding data, std::string key, std::string fallback) {
    return bind<std::string>(std::move(data), std::move(key), std::move(fallback), readString,
                             [](const DataBinding& d, const std::string& k, std::string v) {
                                 writeEntry(d, k, std::move(v));
                             });
}

Binding<std::int64_t> intBinding(DataBinding data, std::string key, std::int64_t fallback) {
    return bind<std::int64_t>(
        std::move(data), std::move(key), fallback, readInt,
        [](const DataBinding& d, const std::string& k, std::int64_t v) { writeEntry(d, k, v); });
}

Binding<double> doubleBinding(DataBinding data, std::string key, double fallback) {
    return bind<double>(std::move(data), std::move(key), fallback, readDouble,
                        [](const DataBinding& d, const std::string& k, double v) {
                            // The data file cannot hold NaN or infinity.
                            if (!std::isfinite(v)) return;
                            writeEntry(d, k, v);
                        });
}

Binding<bool> boolBinding(DataBinding data, std::string key, bool fallback) {
    return bind<bool>(
        std::move(data), std::move(key), fallback, readBool,
        [](const DataBinding& d, const std::string& k, bool v) { writeEntry(d, k, v); });
}

Binding<std::uint64_t> uintBinding(DataBinding data, std::string key, std::uint64_t fallback) {
    return bind<std::uint64_t>(
        std::move(data), std::move(key), fallback, readUint,
        [](const DataBinding& d, const std::string& k, std::uint64_t v) {
            // The stored int is signed: a larger value would come back negative.
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return;
            writeEntry(d, k, static_cast<std::int64_t>(v));
        });
}

}  // namespace qivra::editor
