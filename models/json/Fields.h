#pragma once

// A record lists its fields once, in `encodeFields(coding::Fields&, const R&)`;
// the same listing builds its JSON object (to_json) and writes it straight
// into a document's text (DocumentWriter), pretty-printed with sorted keys
// exactly as nlohmann's dump(2) prints the object. Writing the text directly
// spares a large document the building and freeing of a whole JSON tree.
//
// Fields keeps pointers to the values it is given until the record is
// written, so it takes lvalues only: a temporary does not compile.

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/json/Coding.h"
#include "models/json/FieldReader.h"

namespace qivra {
namespace coding {
class DocumentWriter;
class Fields;
}  // namespace coding

// Only a record's own listing counts: a type that merely converts to a
// listed one (an alternative of a listed variant) has none.
template <class T>
void encodeFields(coding::Fields& fields, const T& value) = delete;

}  // namespace qivra

namespace qivra::coding {

// A record whose fields are listed by encodeFields.
template <class T>
concept FieldCoded = requires(Fields& fields, const T& value) {
    encodeFields(fields, value);
};

// A value with its own text form besides its to_json (see AnyCodable).
template <class T>
concept TextCoded = requires(DocumentWriter& writer, const T& value) {
    writeText(writer, value);
};

// Writes values into `text`, at the nesting where the writer stands. Every
// object and array is pretty-printed with two spaces, keys in byte order.
class DocumentWriter {
public:
    explicit DocumentWriter(std::string& text);

    void write(std::nullptr_t);
    void write(bool value);
    void write(std::string_view value);
    void write(const std::string& value) { write(std::string_view(value)); }
    void write(const char* value) { write(std::string_view(value)); }
    // NaN and infinity raise EncodingError, as encode() does.
    void write(double value);
    void write(float value);
    void write(const Bytes& value);
    // Any value already in tree form, printed by nlohmann at this nesting.
    void write(const Json& value);
    template <std::integral T>
    requires(!std::same_as<T, bool>) void write(const T& value) {
        char digits[24];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
        text_.append(digits, end);
    }
    template <class T>
    void write(const std::vector<T>& values) {
        writeList(values);
    }
    // Any list of values with size() and [], as an array.
    template <class List>
    void writeList(const List& values);
    // An array of `count` elements, `element(i)` writing each in turn.
    template <class WriteElement>
    void writeArray(std::size_t count, WriteElement element);
    // Text that is JSON already, as it stands.
    void writeVerbatim(std::string_view json) { text_ += json; }
    template <class T>
    void write(const std::map<std::string, T>& values);
    template <class T>
    void write(const T& value);

private:
    friend class Fields;
    void openLine();  // a line break and the current indentation
    void openContainer(char bracket);
    void closeContainer(char bracket);

    std::string& text_;
    nlohmann::detail::serializer<Json> serializer_;
    unsigned indent_ = 0;
};

class Fields {
public:
    // Fills `object`, which becomes an empty object first.
    explicit Fields(Json& object) : tree_(&object) { object = Json::object(); }
    // Collects the fields, to be written in key order by writeObject().
    explicit Fields(DocumentWriter& text) : text_(&text) {}
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    template <class T>
    void put(std::string_view key, const T& value) {
        if (tree_ != nullptr)
            (*tree_)[std::string(key)] = encode(value);
        else
            defer(key, &value, &writeValue<T>);
    }
    template <class T>
    void put(std::string_view key, const T&& value) = delete;

    // An enumeration case with a payload: {"name": {"_0": payload}}.
    template <class T>
    void putCase(std::string_view name, const T& payload) {
        if (tree_ != nullptr)
            (*tree_)[std::string(name)] = caseBody(encode(payload));
        else
            defer(name, &payload, &writeCaseBody<T>);
    }
    template <class T>
    void putCase(std::string_view name, const T&& payload) = delete;
    // A case without payload: {"name": {}}.
    void putCase(std::string_view name);

    // Text mode: writes the collected fields as one object.
    void writeObject();

private:
    using Writer = void (*)(DocumentWriter&, const void*);
    struct Entry {
        std::string_view key;
        const void* value;
        Writer write;
    };

    template <class T>
    static void writeValue(DocumentWriter& writer, const void* value) {
        writer.write(*static_cast<const T*>(value));
    }
    template <class T>
    static void writeCaseBody(DocumentWriter& writer, const void* payload) {
        Fields body(writer);
        body.put("_0", *static_cast<const T*>(payload));
        body.writeObject();
    }
    static Json caseBody(Json payload);
    void defer(std::string_view key, const void* value, Writer write);

    Json* tree_ = nullptr;
    DocumentWriter* text_ = nullptr;
    // Records have a few dozen fields at most.
    std::array<Entry, 64> entries_{};
    std::size_t count_ = 0;
};

template <class T>
void put(Fields& fields, std::string_view key, const T& value) {
    fields.put(key, value);
}
template <class T>
void put(Fields& fields, std::string_view key, const T&& value) = delete;

// An absent field has no key at all, never null.
template <class T>
void putIfPresent(Fields& fields, std::string_view key, const std::optional<T>& value) {
    if (value) fields.put(key, *value);
}

template <class List>
void DocumentWriter::writeList(const List& values) {
    writeArray(values.size(), [&](std::size_t i) { write(values[i]); });
}

template <class WriteElement>
void DocumentWriter::writeArray(std::size_t count, WriteElement element) {
    if (count == 0) {
        text_ += "[]";
        return;
    }
    openContainer('[');
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text_ += ',';
        openLine();
        element(i);
    }
    closeContainer(']');
}

template <class T>
void DocumentWriter::write(const std::map<std::string, T>& values) {
    if (values.empty()) {
        text_ += "{}";
        return;
    }
    openContainer('{');
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) text_ += ',';
        first = false;
        openLine();
        write(std::string_view(key));
        text_ += ": ";
        write(value);
    }
    closeContainer('}');
}

template <class T>
void DocumentWriter::write(const T& value) {
    if constexpr (FieldCoded<T>) {
        Fields fields(*this);
        encodeFields(fields, value);
        fields.writeObject();
    } else if constexpr (RawCoded<T>) {
        write(toRaw(value));
    } else if constexpr (TextCoded<T>) {
        writeText(*this, value);
    } else {
        write(encode(value));
    }
}

}  // namespace qivra::coding

namespace qivra {

// The JSON object of every record that lists its fields.
template <coding::FieldCoded R>
void to_json(Json& out, const R& record) {
    coding::Fields fields(out);
    encodeFields(fields, record);
}

namespace coding {

// The document's stored text: `document` pretty-printed with sorted keys. A
// value JSON cannot hold raises EncodingError (a string that is not UTF-8:
// the message starts with `what`). `expectedSize` (the last save's size)
// spares growing the text.
template <class T>
std::string documentText(const T& document, std::string_view what, std::size_t expectedSize = 0);

std::string documentTextFailure(std::string_view what, const nlohmann::json::exception& error);

template <class T>
std::string documentText(const T& document, std::string_view what, std::size_t expectedSize) {
    std::string text;
    text.reserve(expectedSize + expectedSize / 8);
    try {
        DocumentWriter writer(text);
        writer.write(document);
    } catch (const nlohmann::json::exception& error) {
        throw EncodingError(documentTextFailure(what, error));
    }
    return text;
}

}  // namespace coding
}  // namespace qivra
