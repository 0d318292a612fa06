#pragma once

// A record lists how its fields read once, in
// `decodeFields(coding::FieldReader&, R&)`; the same listing reads it from a
// JSON tree (from_json) and straight from a document's text (JsonReader), as
// encodeFields serves both writings. Reading text builds no JSON tree for a
// listed record, its lists or its AnyCodable values; anything else (a record
// without a listing, a scalar) reads through its tree form, one value at a
// time.
//
// FieldReader keeps pointers to the fields it is given until the object is
// read, so the record must outlive it.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "models/json/Coding.h"
#include "models/json/JsonReader.h"

namespace qivra {
namespace coding {
class FieldReader;
}

// Only a record's own listing counts (see encodeFields).
template <class T>
void decodeFields(coding::FieldReader& fields, T& value) = delete;

}  // namespace qivra

namespace qivra::coding {

template <class T>
concept FieldDecoded = requires(FieldReader& fields, T& value) {
    decodeFields(fields, value);
};

// A value with its own way to read from text besides its from_json (see AnyCodable).
template <class T>
concept TextDecoded = requires(JsonReader& reader, T& value) {
    readText(reader, value);
};

// Reads the value where `reader` stands into `out`, with the rules of
// decode(const Json&, T&).
template <class T>
void read(JsonReader& reader, T& out);

class FieldReader {
public:
    // Reads each field at once from `object`, which must be one.
    explicit FieldReader(const Json& object) : tree_(&object) { expectObject(object); }
    // Collects the fields, to be read by readObject().
    explicit FieldReader(JsonReader& text) : text_(&text) {}
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    // Missing or null fails.
    template <class T>
    void required(std::string_view key, T& field) {
        if (tree_ != nullptr)
            field = coding::required<T>(*tree_, key);
        else
            expect(key, &field, &readInto<T>, true);
    }
    // Missing or null leaves `field` as it is (the record's default).
    template <class T>
    void withDefault(std::string_view key, T& field) {
        if (tree_ == nullptr)
            expect(key, &field, &readInto<T>, false);
        else if (const Json* value = member(*tree_, key))
            field = decodeAt<T>(*value, key);
    }
    // Missing or null gives nothing.
    template <class T>
    void ifPresent(std::string_view key, std::optional<T>& field) {
        if (tree_ != nullptr)
            field = coding::ifPresent<T>(*tree_, key);
        else
            expect(key, &field, &readPresent<T>, false);
    }

    // Text mode: reads the object where the reader stands into the fields.
    // Unknown keys are skipped; a key given twice fails.
    void readObject();

private:
    using Reader = void (*)(JsonReader&, void*);
    struct Entry {
        std::string_view key;
        void* field;
        Reader read;
        bool required;
        bool seen;
        bool present;
    };

    template <class T>
    static void readInto(JsonReader& reader, void* field) {
        read(reader, *static_cast<T*>(field));
    }
    template <class T>
    static void readPresent(JsonReader& reader, void* field) {
        read(reader, static_cast<std::optional<T>*>(field)->emplace());
    }
    void expect(std::string_view key, void* field, Reader read, bool required);

    const Json* tree_ = nullptr;
    JsonReader* text_ = nullptr;
    std::array<Entry, 24> entries_;  // the first count_ are set
    std::size_t count_ = 0;
};

// from_json of a listed record: the listing, read from the tree.
template <FieldDecoded R>
void readFields(const Json& in, R& record) {
    record = R{};
    FieldReader fields(in);
    decodeFields(fields, record);
}

template <class T>
concept StoredList = !std::same_as<T, Bytes> && requires {
    typename T::value_type;
}
&&std::same_as<T, std::vector<typename T::value_type>>;
template <class T>
concept StoredDictionary = requires {
    typename T::mapped_type;
}
&&std::same_as<T, std::map<std::string, typename T::mapped_type>>;

template <class T>
void read(JsonReader& reader, T& out) {
    if constexpr (FieldDecoded<T>) {
        out = T{};
        FieldReader fields(reader);
        decodeFields(fields, out);
        fields.readObject();
    } else if constexpr (TextDecoded<T>) {
        readText(reader, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = reader.readString();
    } else if constexpr (StoredList<T>) {
        out.clear();
        std::size_t index = 0;
        for (bool more = reader.beginArray(); more; more = reader.nextElement(), ++index) {
            typename T::value_type element{};
            try {
                read(reader, element);
            } catch (const DecodingError& error) {
                throw error.within(indexComponent(index));
            }
            out.push_back(std::move(element));
        }
        // Growing by doubling leaves up to half the list unused.
        out.shrink_to_fit();
    } else if constexpr (StoredDictionary<T>) {
        out.clear();
        for (bool more = reader.beginObject(); more; more = reader.nextMember()) {
            std::string key(reader.key());
            typename T::mapped_type value{};
            try {
                read(reader, value);
            } catch (const DecodingError& error) {
                throw error.within(key);
            }
            out.insert_or_assign(std::move(key), std::move(value));
        }
    } else {
        decode(reader.readTree(), out);
    }
}

// A value that did not read: its text, its tree and why.
struct PassedValue {
    std::string_view text;
    Json tree;
    DecodingError error;
};

// Reads the value where `reader` stands into `out` as decodeValue reads its
// tree (a value that fails from the text is read again from its tree, as
// decodeDocumentText does). One that does not read is passed and comes
// back, `out` then undefined; text that is not JSON throws (broken()).
template <class T>
std::optional<PassedValue> readOrPass(JsonReader& reader, T& out) {
    const auto start = reader.mark();
    try {
        read(reader, out);
        return std::nullopt;
    } catch (const DecodingError&) {
        if (reader.broken()) throw;
    } catch (const nlohmann::json::exception&) {
    }
    Json tree = reader.recover(start);
    try {
        out = decodeValue<T>(tree);
        return std::nullopt;
    } catch (const DecodingError& error) {
        return PassedValue{reader.textSince(start), std::move(tree), error};
    }
}

// Reads a whole document straight from its text. A document that does not
// read is read again as a tree, so that the failure is reported exactly as
// decodeValue(parseJson(text)) reports it.
template <class T>
T decodeDocumentText(std::string_view text) {
    try {
        JsonReader reader(text);
        T document{};
        read(reader, document);
        reader.finish();
        return document;
    } catch (const DecodingError&) {
    } catch (const nlohmann::json::exception&) {
    }
    return decodeValue<T>(parseJson(text));
}

}  // namespace qivra::coding
