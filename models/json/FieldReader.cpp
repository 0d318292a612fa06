#include "models/json/FieldReader.h"

#include <stdexcept>

namespace qivra::coding {

void FieldReader::expect(std::string_view key, void* field, Reader read, bool required) {
    if (count_ == entries_.size()) throw std::logic_error("A record has too many fields to read.");
    entries_[count_++] = {key, field, read, required, false, false};
}

void FieldReader::readObject() {
    JsonReader& reader = *text_;
    for (bool more = reader.beginObject(); more; more = reader.nextMember()) {
        Entry* entry = nullptr;
        for (std::size_t i = 0; i < count_ && entry == nullptr; ++i)
            if (entries_[i].key == reader.key()) entry = &entries_[i];
        if (entry == nullptr) {
            reader.skipValue();
            continue;
        }
        // In a tree the last of two equal keys counts; a field read once
        // cannot be taken back, so a repeated key fails here.
        if (entry->seen) throw DecodingError(std::string(entry->key), "The key appears twice.");
        entry->seen = true;
        if (reader.atNull()) {
            reader.skipValue();
            continue;
        }
        try {
            entry->read(reader, entry->field);
        } catch (const DecodingError& error) {
            throw error.within(entry->key);
        }
        entry->present = true;
    }
    for (std::size_t i = 0; i < count_; ++i)
        if (entries_[i].required && !entries_[i].present) missingKey(entries_[i].key);
}

}  // namespace qivra::coding
