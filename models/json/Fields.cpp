#include "models/json/Fields.h"

#include <stdexcept>

namespace qivra::coding {

DocumentWriter::DocumentWriter(std::string& text)
    : text_(text),
      serializer_(nlohmann::detail::output_adapter<char>(text), ' ',
                  Json::error_handler_t::strict) {}

void DocumentWriter::write(std::nullptr_t) {
    text_ += "null";
}

void DocumentWriter::write(bool value) {
    text_ += value ? "true" : "false";
}

void DocumentWriter::write(std::string_view value) {
    // Printable ASCII needs no escaping; anything else goes through
    // nlohmann's escaping and UTF-8 check so the bytes stay its own.
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            serializer_.dump(Json(value), true, false, 2, indent_);
            return;
        }
    }
    text_ += '"';
    text_ += value;
    text_ += '"';
}

void DocumentWriter::write(double value) {
    serializer_.dump(encode(value), true, false, 2, indent_);
}

void DocumentWriter::write(float value) {
    serializer_.dump(encode(value), true, false, 2, indent_);
}

void DocumentWriter::write(const Bytes& value) {
    write(base64Encode(value));
}

void DocumentWriter::write(const Json& value) {
    serializer_.dump(value, true, false, 2, indent_);
}

void DocumentWriter::openLine() {
    text_ += '\n';
    text_.append(indent_, ' ');
}

void DocumentWriter::openContainer(char bracket) {
    text_ += bracket;
    indent_ += 2;
}

void DocumentWriter::closeContainer(char bracket) {
    indent_ -= 2;
    openLine();
    text_ += bracket;
}

void Fields::putCase(std::string_view name) {
    static constexpr auto writeEmpty = [](DocumentWriter& writer, const void*) {
        writer.text_ += "{}";
    };
    if (tree_ != nullptr)
        (*tree_)[std::string(name)] = Json::object();
    else
        defer(name, nullptr, writeEmpty);
}

Json Fields::caseBody(Json payload) {
    Json body = Json::object();
    body["_0"] = std::move(payload);
    return body;
}

void Fields::defer(std::string_view key, const void* value, Writer write) {
    if (count_ == entries_.size()) throw std::logic_error("A record has too many fields to write.");
    // Insertion in key order; a repeated key replaces the earlier value, as
    // in a JSON object.
    std::size_t at = count_;
    while (at > 0 && key < entries_[at - 1].key)
        --at;
    if (at > 0 && entries_[at - 1].key == key) {
        entries_[at - 1] = {key, value, write};
        return;
    }
    for (std::size_t i = count_; i > at; --i)
        entries_[i] = entries_[i - 1];
    entries_[at] = {key, value, write};
    ++count_;
}

void Fields::writeObject() {
    DocumentWriter& writer = *text_;
    if (count_ == 0) {
        writer.text_ += "{}";
        return;
    }
    writer.openContainer('{');
    for (std::size_t i = 0; i < count_; ++i) {
        if (i > 0) writer.text_ += ',';
        writer.openLine();
        writer.write(entries_[i].key);
        writer.text_ += ": ";
        entries_[i].write(writer, entries_[i].value);
    }
    writer.closeContainer('}');
}

std::string documentTextFailure(std::string_view what, const nlohmann::json::exception& error) {
    return std::string(what) + " cannot be written: " + error.what();
}

}  // namespace qivra::coding
