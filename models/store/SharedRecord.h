#pragma once

// One record held in a block that copies of its holder share, as the store's
// record tables hold theirs: copying the holder copies a pointer, and the
// first change through a holder whose block another copy shares gives it a
// copy of its own. So the engine's snapshot of the store shares the
// settings until they change, and an edit of them copies them once.
//
// Reading through a const holder never copies, but every mutable access
// does while the block is shared: read with a const holder (or
// std::as_const), then change what needs changing.
//
// One thread uses a holder at a time; copies of it may be read on other
// threads meanwhile. A reference stays valid until the block is given up:
// an assignment, or a mutable access while a copy shares the block.

#include <atomic>
#include <memory>
#include <utility>

#include "models/json/FieldReader.h"
#include "models/json/Fields.h"

namespace qivra {

template <class T>
class SharedRecord {
public:
    SharedRecord() : block_(std::make_shared<T>()) {}
    SharedRecord(T record) : block_(std::make_shared<T>(std::move(record))) {}

    const T& operator*() const { return *block_; }
    const T* operator->() const { return block_.get(); }
    T& operator*() { return own(); }
    T* operator->() { return &own(); }

    // Whether both hold the very same block: then neither has changed the
    // record since one was copied from the other.
    friend bool sharesBlock(const SharedRecord& a, const SharedRecord& b) {
        return a.block_ == b.block_;
    }

    friend bool operator==(const SharedRecord& a, const SharedRecord& b) {
        return a.block_ == b.block_ || *a.block_ == *b.block_;
    }

private:
    T& own() {
        if (block_.use_count() == 1) {
            // A reader on another thread may just have let go of its copy:
            // its reads happen before these writes.
            std::atomic_thread_fence(std::memory_order_acquire);
        } else {
            block_ = std::make_shared<T>(std::as_const(*block_));
        }
        return *block_;
    }

    std::shared_ptr<T> block_;
};

// Stored as the record itself.
template <class T>
void to_json(Json& out, const SharedRecord<T>& record) {
    out = coding::encode(*record);
}

template <class T>
void from_json(const Json& in, SharedRecord<T>& record) {
    T value{};
    coding::decode(in, value);
    record = SharedRecord<T>(std::move(value));
}

template <class T>
void writeText(coding::DocumentWriter& writer, const SharedRecord<T>& record) {
    writer.write(*record);
}

template <class T>
void readText(coding::JsonReader& reader, SharedRecord<T>& record) {
    T value{};
    coding::read(reader, value);
    record = SharedRecord<T>(std::move(value));
}

}  // namespace qivra
