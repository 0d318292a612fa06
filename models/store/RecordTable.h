#pragma once

// The store's list of one kind of record, held in blocks that copies of the
// table share, and the list of those blocks is shared as well. Copying a
// table copies one pointer; changing a record first gives the table a list
// of its own (pointers to the same blocks) and then a copy of that record's
// block. So an edit of the store costs the lists and blocks it touches, a
// copy of the whole store a few pointers, and the snapshot the engine's
// workers read shares every block the edit left alone.
//
// Reading through a const table never copies a block, but every mutable
// access does when the block is shared: scan with a const table (or
// std::as_const), then change the one record found.
//
// One thread uses a table at a time; copies of it may be read on other
// threads meanwhile. A reference stays valid until the record's block is
// given up: by an insert or erase before it, or a mutable access while a
// copy shares the block.

#include <algorithm>
#include <atomic>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "models/json/Fields.h"
#include "models/store/UnreadRecord.h"

namespace qivra {

template <class T>
class RecordTable {
    template <bool Const>
    class Iterator;

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    RecordTable() = default;
    RecordTable(std::initializer_list<T> records) : RecordTable(records.begin(), records.end()) {}
    RecordTable(std::vector<T> records) {
        for (auto& record : records)
            push_back(std::move(record));
    }
    template <std::input_iterator It>
    RecordTable(It first, It last) {
        for (; first != last; ++first)
            push_back(*first);
    }

    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The entries of the file this version could not read. Editing the
    // records leaves them as they are; writing puts them back in place.
    std::span<const UnreadRecord> unread() const {
        return unread_ ? std::span<const UnreadRecord>(*unread_) : std::span<const UnreadRecord>();
    }
    // Keeps one after those kept before it.
    void keepUnread(UnreadRecord record) {
        if (!unread_)
            unread_ = std::make_shared<std::vector<UnreadRecord>>();
        else if (unread_.use_count() > 1)
            unread_ = std::make_shared<std::vector<UnreadRecord>>(std::as_const(*unread_));
        unread_->push_back(std::move(record));
    }

    const T& operator[](size_type index) const {
        return (*(*blocks_)[index / blockSize])[index % blockSize];
    }
    T& operator[](size_type index) { return ownBlock(index / blockSize)[index % blockSize]; }
    const T& front() const { return (*this)[0]; }
    T& front() { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    T& back() { return (*this)[size_ - 1]; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // Each record a mutable iterator reaches is made this table's own.
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }

    void push_back(T record) {
        if (size_ % blockSize == 0) ownList().push_back(newBlock());
        ownBlock(blocks_->size() - 1).push_back(std::move(record));
        ++size_;
    }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        push_back(T(std::forward<Args>(args)...));
        return back();
    }
    void pop_back() {
        ownBlock(blocks_->size() - 1).pop_back();
        if (--size_ % blockSize == 0) blocks_->pop_back();
    }
    void resize(size_type count) {
        if (count < size_) erase(cbegin() + static_cast<difference_type>(count), cend());
        while (size_ < count)
            push_back(T{});
    }
    void clear() {
        blocks_.reset();
        size_ = 0;
    }

    iterator insert(const_iterator at, T record) {
        const size_type index = at.index_;
        rewriteFrom(index, [&](std::vector<T>& tail, size_type offset) {
            tail.insert(tail.begin() + static_cast<difference_type>(offset), std::move(record));
        });
        return {this, index};
    }
    template <std::input_iterator It>
    iterator insert(const_iterator at, It first, It last) {
        const size_type index = at.index_;
        if (first == last) return {this, index};
        rewriteFrom(index, [&](std::vector<T>& tail, size_type offset) {
            tail.insert(tail.begin() + static_cast<difference_type>(offset), first, last);
        });
        return {this, index};
    }
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        const size_type index = first.index_;
        const auto count = static_cast<difference_type>(last.index_ - first.index_);
        if (count == 0) return {this, index};
        rewriteFrom(index, [&](std::vector<T>& tail, size_type offset) {
            const auto from = tail.begin() + static_cast<difference_type>(offset);
            tail.erase(from, from + count);
        });
        return {this, index};
    }
    // Removes the records `matches` holds for; the blocks before the first
    // of them stay shared. How many went.
    template <class Predicate>
    friend size_type erase_if(RecordTable& table, Predicate matches) {
        const RecordTable& records = table;
        size_type first = 0;
        while (first < records.size() && !matches(records[first]))
            ++first;
        if (first == records.size()) return 0;
        const size_type before = records.size();
        table.rewriteFrom(first, [&](std::vector<T>& tail, size_type offset) {
            tail.erase(std::remove_if(tail.begin() + static_cast<difference_type>(offset),
                                      tail.end(), matches),
                       tail.end());
        });
        return before - table.size();
    }

    // Whether `differs(index)` holds for a position both tables have, asked
    // only where they may differ: positions in a block both share at the
    // same place hold the same records and are skipped. So comparing two
    // versions of a table costs what lies between them.
    template <class Differs>
    friend bool anyUnshared(const RecordTable& a, const RecordTable& b, Differs differs) {
        if (a.blocks_ == b.blocks_) return false;
        const size_type common = std::min(a.size_, b.size_);
        for (size_type index = 0; index < common; ++index) {
            const size_type block = index / blockSize;
            if ((*a.blocks_)[block] == (*b.blocks_)[block]) {
                index = (block + 1) * blockSize - 1;
                continue;
            }
            if (differs(index)) return true;
        }
        return false;
    }

    // Whether both hold the very same blocks: then neither has changed a
    // record since one was copied from the other.
    friend bool sharesBlocks(const RecordTable& a, const RecordTable& b) {
        return a.size_ == b.size_ && a.unread_ == b.unread_ &&
               (a.size_ == 0 || a.blocks_ == b.blocks_ || *a.blocks_ == *b.blocks_);
    }

    friend bool operator==(const RecordTable& a, const RecordTable& b) {
        if (a.size_ != b.size_ || !std::ranges::equal(a.unread(), b.unread())) return false;
        if (a.size_ == 0 || a.blocks_ == b.blocks_) return true;
        for (size_type block = 0; block < a.blocks_->size(); ++block)
            if ((*a.blocks_)[block] != (*b.blocks_)[block] &&
                *(*a.blocks_)[block] != *(*b.blocks_)[block])
                return false;
        return true;
    }

private:
    // Small enough that changing one record copies little, large enough
    // that copying a table of thousands copies few block pointers.
    static constexpr size_type blockSize = 32;
    using Block = std::vector<T>;
    using BlockList = std::vector<std::shared_ptr<Block>>;

    static std::shared_ptr<Block> newBlock() {
        auto block = std::make_shared<Block>();
        block->reserve(blockSize);
        return block;
    }

    // The list of blocks, made this table's own: a copy of the pointers
    // while another table shares it.
    BlockList& ownList() {
        if (!blocks_) {
            blocks_ = std::make_shared<BlockList>();
        } else if (blocks_.use_count() == 1) {
            std::atomic_thread_fence(std::memory_order_acquire);
        } else {
            blocks_ = std::make_shared<BlockList>(std::as_const(*blocks_));
        }
        return *blocks_;
    }

    Block& ownBlock(size_type index) {
        auto& block = ownList()[index];
        if (block.use_count() == 1) {
            // A reader on another thread may just have let go of its copy:
            // its reads happen before these writes.
            std::atomic_thread_fence(std::memory_order_acquire);
        } else {
            auto copy = newBlock();
            copy->assign(block->begin(), block->end());
            block = std::move(copy);
        }
        return *block;
    }

    // Takes the records from the block holding `index` to the end out of
    // the table, lets `change` edit them (it is given where `index` lies
    // among them), and puts them back in fresh blocks.
    template <class Change>
    void rewriteFrom(size_type index, Change change) {
        const size_type firstBlock = index / blockSize;
        std::vector<T> tail;
        tail.reserve(size_ - firstBlock * blockSize + 1);
        BlockList& blocks = ownList();
        for (size_type block = firstBlock; block < blocks.size(); ++block) {
            if (blocks[block].use_count() == 1) {
                std::atomic_thread_fence(std::memory_order_acquire);
                std::move(blocks[block]->begin(), blocks[block]->end(), std::back_inserter(tail));
            } else {
                tail.insert(tail.end(), blocks[block]->begin(), blocks[block]->end());
            }
        }
        blocks.resize(firstBlock);
        size_ = firstBlock * blockSize;
        change(tail, index - size_);
        for (auto& record : tail)
            push_back(std::move(record));
    }

    // None until the first record.
    std::shared_ptr<BlockList> blocks_;
    size_type size_ = 0;
    // None until the first unread entry; shared by copies like the blocks.
    std::shared_ptr<std::vector<UnreadRecord>> unread_;
};

template <class T>
template <bool Const>
class RecordTable<T>::Iterator {
    using Table = std::conditional_t<Const, const RecordTable, RecordTable>;

public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const T&, T&>;
    using pointer = std::conditional_t<Const, const T*, T*>;

    Iterator() = default;
    Iterator(Table* table, size_type index) : table_(table), index_(index) {}
    operator Iterator<true>() const requires(!Const) { return {table_, index_}; }

    reference operator*() const { return (*table_)[index_]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type offset) const {
        return (*table_)[static_cast<size_type>(static_cast<difference_type>(index_) + offset)];
    }

    Iterator& operator++() {
        ++index_;
        return *this;
    }
    Iterator operator++(int) {
        Iterator was = *this;
        ++index_;
        return was;
    }
    Iterator& operator--() {
        --index_;
        return *this;
    }
    Iterator operator--(int) {
        Iterator was = *this;
        --index_;
        return was;
    }
    Iterator& operator+=(difference_type offset) {
        index_ = static_cast<size_type>(static_cast<difference_type>(index_) + offset);
        return *this;
    }
    Iterator& operator-=(difference_type offset) { return *this += -offset; }
    friend Iterator operator+(Iterator at, difference_type offset) { return at += offset; }
    friend Iterator operator+(difference_type offset, Iterator at) { return at += offset; }
    friend Iterator operator-(Iterator at, difference_type offset) { return at -= offset; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) {
        return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

private:
    friend class RecordTable;
    Table* table_ = nullptr;
    size_type index_ = 0;
};

// Calls `record` and `unread` for the entries in the order of the file:
// an unread entry at its position, or after the last record once the list
// has grown shorter.
template <class T, class OnRecord, class OnUnread>
void visitInFileOrder(const RecordTable<T>& table, OnRecord record, OnUnread unread) {
    const auto kept = table.unread();
    std::size_t next = 0;
    std::size_t nextKept = 0;
    for (std::size_t position = 0; next < table.size() || nextKept < kept.size(); ++position) {
        if (nextKept < kept.size() && (kept[nextKept].position <= position || next == table.size()))
            unread(kept[nextKept++]);
        else
            record(table[next++]);
    }
}

// Stored as a JSON array, as a std::vector of the records is, with the
// unread entries back in place.
template <class T>
void to_json(Json& out, const RecordTable<T>& table) {
    out = Json::array();
    visitInFileOrder(
        table, [&](const T& record) { out.push_back(coding::encode(record)); },
        [&](const UnreadRecord& entry) { out.push_back(entry.value); });
}

// Record by record: an entry that does not read is kept unread.
template <class T>
void from_json(const Json& in, RecordTable<T>& table) {
    if (!in.is_array()) coding::typeMismatch("array", in);
    table = {};
    for (std::size_t i = 0; i < in.size(); ++i) {
        try {
            table.push_back(coding::decodeValue<T>(in[i]));
        } catch (const DecodingError& error) {
            table.keepUnread({i, {}, in[i], error.what()});
        }
    }
}

template <class T>
void writeText(coding::DocumentWriter& writer, const RecordTable<T>& table) {
    if (table.unread().empty()) return writer.writeList(table);
    std::vector<const T*> records;
    std::vector<const UnreadRecord*> entries;
    visitInFileOrder(
        table,
        [&](const T& record) {
            records.push_back(&record);
            entries.push_back(nullptr);
        },
        [&](const UnreadRecord& entry) {
            records.push_back(nullptr);
            entries.push_back(&entry);
        });
    writer.writeArray(records.size(), [&](std::size_t i) {
        if (records[i] != nullptr)
            writer.write(*records[i]);
        else if (!entries[i]->text.empty())
            writer.writeVerbatim(entries[i]->text);
        else
            writer.write(entries[i]->value);
    });
}

// Reads as from_json does, and keeps an unread entry's text as well. The
// records read before a break in the text stay in the table.
template <class T>
void readText(coding::JsonReader& reader, RecordTable<T>& table) {
    table = {};
    std::size_t position = 0;
    for (bool more = reader.beginArray(); more; more = reader.nextElement(), ++position) {
        T record{};
        if (auto failed = coding::readOrPass(reader, record))
            table.keepUnread({position, std::string(failed->text), std::move(failed->tree),
                              failed->error.what()});
        else
            table.push_back(std::move(record));
    }
}

}  // namespace qivra
