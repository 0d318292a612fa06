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
//
// A holder that is changed again and again while copies come and go (the
// engine's store, whose snapshot shares the settings until the next edit)
// keeps the block it last gave up as a spare: once no copy holds it any
// more, the next change that needs a block of its own brings the spare up
// to date and changes that, rather than allocating a copy and freeing the
// old block. A change announced as one of a single field (ownField) lets
// the next one bring the spare up to date by that field alone, so a run of
// such changes copies no whole record. A copy of the holder shares its
// block, never its spare.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "models/json/FieldReader.h"
#include "models/json/Fields.h"

namespace qivra {

template <class T>
class SharedRecord {
public:
    SharedRecord() : block_(std::make_shared<T>()) {}
    SharedRecord(T record) : block_(std::make_shared<T>(std::move(record))) {}
    SharedRecord(const SharedRecord& other) : block_(other.block_) {}
    SharedRecord& operator=(const SharedRecord& other) {
        block_ = other.block_;
        spareLacks_.reset();
        return *this;
    }
    SharedRecord(SharedRecord&&) noexcept = default;
    SharedRecord& operator=(SharedRecord&&) noexcept = default;

    const T& operator*() const { return *block_; }
    const T* operator->() const { return block_.get(); }
    T& operator*() { return own(std::nullopt); }
    T* operator->() { return &own(std::nullopt); }
    // A mutable access for a change of the field at `position` (as
    // T::assignField counts them) and no other.
    T& ownField(std::size_t position) { return own(position); }

    // Whether both hold the very same block: then neither has changed the
    // record since one was copied from the other.
    friend bool sharesBlock(const SharedRecord& a, const SharedRecord& b) {
        return a.block_ == b.block_;
    }

    friend bool operator==(const SharedRecord& a, const SharedRecord& b) {
        return a.block_ == b.block_ || *a.block_ == *b.block_;
    }

private:
    // For a change of the field `field`, or of any when none.
    T& own(std::optional<std::size_t> field) {
        if (block_.use_count() == 1) {
            // A reader on another thread may just have let go of its copy:
            // its reads happen before these writes.
            std::atomic_thread_fence(std::memory_order_acquire);
            // The spare falls further behind.
            if (spareLacks_ != field) spareLacks_.reset();
        } else if (spare_ && spare_.use_count() == 1) {
            // As above for the spare's last reader.
            std::atomic_thread_fence(std::memory_order_acquire);
            if (spareLacks_)
                T::assignField(*spareLacks_, *spare_, std::as_const(*block_));
            else
                *spare_ = std::as_const(*block_);
            block_.swap(spare_);
            spareLacks_ = field;
        } else {
            spare_ = std::exchange(block_, std::make_shared<T>(std::as_const(*block_)));
            spareLacks_ = field;
        }
        return *block_;
    }

    std::shared_ptr<T> block_;
    // The block last given up, while copies may still hold it; none at first.
    std::shared_ptr<T> spare_;
    // The one field by which the spare differs from the block; none when
    // that is not known.
    std::optional<std::size_t> spareLacks_;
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
