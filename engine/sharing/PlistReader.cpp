#include "engine/sharing/PlistReader.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/text/Utf8.h"

namespace qivra {

namespace {

constexpr std::string_view binaryMagic = "bplist00";
constexpr std::size_t trailerSize = 32;
// Seconds from 1970-01-01 to 2001-01-01, the epoch of property-list dates.
constexpr std::int64_t appleEpochOffset = 978307200;

std::uint64_t bigEndian(const unsigned char* at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | at[i];
    return value;
}

// Walks the object graph of a binary property list before libplist does:
// libplist 2.2.0 recurses once per nesting level and copies an object for
// every reference to it, so a deep chain or a few shared objects could
// exhaust the stack or the memory. Checks the trailer, every offset and
// reference, cycles, the depth and the expanded node count.
class BinaryPrecheck {
public:
    BinaryPrecheck(std::string_view bytes, const PlistLimits& limits)
        : data_(reinterpret_cast<const unsigned char*>(bytes.data())),
          size_(bytes.size()),
          limits_(limits) {}

    bool passes() {
        if (size_ < binaryMagic.size() + trailerSize) return false;
        const unsigned char* trailer = data_ + size_ - trailerSize;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        const std::uint64_t objects = bigEndian(trailer + 8, 8);
        const std::uint64_t top = bigEndian(trailer + 16, 8);
        tableOffset_ = bigEndian(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return false;
        const std::uint64_t objectArea = size_ - trailerSize;
        if (tableOffset_ < binaryMagic.size() || tableOffset_ > objectArea) return false;
        // The object count cannot exceed what the offset table holds.
        if (objects == 0 || objects > (objectArea - tableOffset_) / offsetSize_) return false;
        if (top >= objects) return false;
        objectCount_ = objects;
        state_.assign(objects, State{});
        return walk(top);
    }

private:
    struct State {
        std::uint8_t mark = 0;  // 0 unseen, 1 on the path, 2 done
        int depth = 0;
        std::uint64_t nodes = 0;
    };

    bool offsetOf(std::uint64_t object, std::uint64_t& offset) const {
        offset = bigEndian(data_ + tableOffset_ + object * offsetSize_, offsetSize_);
        return offset >= binaryMagic.size() && offset < tableOffset_;
    }

    // The element count of a container at `offset` and where its references
    // start; false when they run past the object area.
    // The element count of the object at `offset` (its low nibble, or the
    // integer that follows) and where its elements start.
    bool lengthOf(std::uint64_t offset, std::uint64_t& count, std::uint64_t& start) const {
        count = data_[offset] & 0x0F;
        start = offset + 1;
        if (count != 0x0F) return true;
        if (start >= tableOffset_) return false;
        const unsigned char intMarker = data_[start];
        if ((intMarker & 0xF0) != 0x10) return false;
        const std::uint64_t width = std::uint64_t{1} << (intMarker & 0x0F);
        if (width > 8 || start + 1 + width > tableOffset_) return false;
        count = bigEndian(data_ + start + 1, width);
        start += 1 + width;
        return true;
    }

    bool containerLayout(std::uint64_t offset, std::uint64_t& count, std::uint64_t& refs) const {
        const unsigned char marker = data_[offset];
        if (!lengthOf(offset, count, refs)) return false;
        const std::uint64_t perElement = (marker & 0xF0) == 0xD0 ? 2 * refSize_ : refSize_;
        if (count > (tableOffset_ - refs) / perElement) return false;
        return true;
    }

    // Text with a NUL character trips an assertion inside libplist 2.2.0
    // when it names a dictionary key; such text is refused, as are strings
    // that run past the object area.
    bool stringPasses(std::uint64_t offset) const {
        const unsigned char type = data_[offset] & 0xF0;
        if (type != 0x50 && type != 0x60) return true;
        std::uint64_t count = 0;
        std::uint64_t start = 0;
        if (!lengthOf(offset, count, start)) return false;
        const std::uint64_t width = type == 0x60 ? 2 : 1;
        if (count > (tableOffset_ - start) / width) return false;
        for (std::uint64_t i = 0; i < count; ++i) {
            bool zero = true;
            for (std::uint64_t b = 0; b < width; ++b)
                zero = zero && data_[start + i * width + b] == 0;
            if (zero) return false;
        }
        return true;
    }

    bool isContainer(std::uint64_t offset) const {
        const unsigned char type = data_[offset] & 0xF0;
        return type == 0xA0 || type == 0xC0 || type == 0xD0;
    }

    // Iterative depth-first walk with memoised depth and node counts.
    bool walk(std::uint64_t top) {
        struct Frame {
            std::uint64_t object;
            std::uint64_t refs;
            std::uint64_t count;  // references to visit
            std::uint64_t next;
        };
        std::vector<Frame> stack;
        auto enter = [&](std::uint64_t object) {
            std::uint64_t offset = 0;
            if (!offsetOf(object, offset) || !stringPasses(offset)) return false;
            State& state = state_[object];
            state.mark = 1;
            std::uint64_t count = 0;
            std::uint64_t refs = 0;
            if (isContainer(offset)) {
                if (!containerLayout(offset, count, refs)) return false;
                if ((data_[offset] & 0xF0) == 0xD0) count *= 2;
            }
            stack.push_back({object, refs, count, 0});
            return true;
        };
        if (!enter(top)) return false;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.count) {
                State& done = state_[frame.object];
                done.mark = 2;
                done.depth += 1;
                done.nodes += 1;
                if (done.depth > limits_.maxDepth || done.nodes > limits_.maxNodes) return false;
                const std::uint64_t finished = frame.object;
                stack.pop_back();
                if (!stack.empty()) {
                    State& parent = state_[stack.back().object];
                    parent.depth = std::max(parent.depth, state_[finished].depth);
                    parent.nodes += state_[finished].nodes;
                    if (parent.nodes > limits_.maxNodes) return false;
                }
                continue;
            }
            const std::uint64_t child =
                bigEndian(data_ + frame.refs + frame.next * refSize_, refSize_);
            ++frame.next;
            if (child >= objectCount_) return false;
            State& childState = state_[child];
            if (childState.mark == 1) return false;  // a cycle
            if (childState.mark == 2) {
                State& parent = state_[frame.object];
                parent.depth = std::max(parent.depth, childState.depth);
                parent.nodes += childState.nodes;
                if (parent.nodes > limits_.maxNodes) return false;
                continue;
            }
            if (!enter(child)) return false;
        }
        return true;
    }

    const unsigned char* data_;
    std::size_t size_;
    const PlistLimits& limits_;
    std::uint64_t offsetSize_ = 0;
    std::uint64_t refSize_ = 0;
    std::uint64_t tableOffset_ = 0;
    std::uint64_t objectCount_ = 0;
    std::vector<State> state_;
};

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Whether a character reference ("&#0;", "&#x00;") spells a NUL.
bool referencesNul(std::string_view text) {
    for (std::size_t at = text.find("&#"); at != std::string_view::npos;
         at = text.find("&#", at + 2)) {
        std::size_t digit = at + 2;
        if (digit < text.size() && (text[digit] == 'x' || text[digit] == 'X')) ++digit;
        bool any = false;
        while (digit < text.size() && text[digit] == '0') {
            ++digit;
            any = true;
        }
        if (any && digit < text.size() && text[digit] == ';') return true;
    }
    return false;
}

// The XML counterpart: no entity declarations, no NUL characters, nesting and tag count within
// the limits. Counts conservatively (a tag inside a comment counts too).
bool xmlPasses(std::string_view text, const PlistLimits& limits) {
    if (text.find("<!ENTITY") != std::string_view::npos) return false;
    if (text.find('\0') != std::string_view::npos || referencesNul(text)) return false;
    int depth = 0;
    std::size_t tags = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        if (++tags > 2 * limits.maxNodes + 16) return false;
        const bool closing = startsWith(text, at + 1, "/");
        const std::size_t name = at + (closing ? 2 : 1);
        if (!startsWith(text, name, "array") && !startsWith(text, name, "dict")) continue;
        const std::size_t end = text.find('>', name);
        if (end == std::string_view::npos) return false;
        if (closing) {
            --depth;
        } else if (text[end - 1] != '/' && ++depth > limits.maxDepth) {
            return false;
        }
    }
    return true;
}

struct PlistDeleter {
    void operator()(void* node) const { plist_free(node); }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

std::string repairedText(const char* text, std::size_t length) {
    return platform::repairedUtf8(std::string_view(text, length));
}

// Visits an array's items in order until `visit` answers false. libplist's
// iterator walks the item list once; asking for each item by index counts
// from the first item every time (quadratic in a long list of records).
template <class Visit>
bool forEachArrayItem(plist_t array, Visit visit) {
    plist_array_iter iterator = nullptr;
    plist_array_new_iter(array, &iterator);
    bool completed = true;
    for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(array, iterator, &item);
        if (item == nullptr) break;
        if (!visit(item)) {
            completed = false;
            break;
        }
    }
    std::free(iterator);
    return completed;
}

// libplist's tree into ours; the prechecks bound the depth of this recursion.
PlainValue convert(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return {value != 0};
        }
        case PLIST_UINT: {
            std::uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // Stored as a signed 64-bit value; libplist hands back its bits.
            std::int64_t signedValue = 0;
            std::memcpy(&signedValue, &value, sizeof value);
            return {signedValue};
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return {value};
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return {text ? repairedText(text, length) : std::string()};
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            return {Bytes(bytes, bytes + (bytes ? length : 0))};
        }
        case PLIST_DATE: {
            std::int32_t seconds = 0;
            std::int32_t micros = 0;
            plist_get_date_val(node, &seconds, &micros);
            return {PlainValue::Date(std::chrono::seconds(seconds + appleEpochOffset) +
                                     std::chrono::microseconds(micros))};
        }
        case PLIST_ARRAY: {
            PlainValue::Array out;
            out.reserve(plist_array_get_size(node));
            forEachArrayItem(node, [&](plist_t item) {
                out.push_back(convert(item));
                return true;
            });
            return {std::move(out)};
        }
        case PLIST_DICT: {
            PlainValue::Map out;
            plist_dict_iter iterator = nullptr;
            plist_dict_new_iter(node, &iterator);
            for (;;) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, iterator, &key, &value);
                if (value == nullptr) {
                    std::free(key);
                    break;
                }
                std::string name = key ? platform::repairedUtf8(key) : std::string();
                std::free(key);
                out.insert_or_assign(std::move(name), convert(value));
            }
            std::free(iterator);
            return {std::move(out)};
        }
        default:
            return {PlainValue::Null{}};
    }
}

// Counts the nodes of libplist's tree up to the limit, checking the depth.
bool withinLimits(plist_t node, int depth, const PlistLimits& limits, std::size_t& nodes) {
    if (depth > limits.maxDepth || ++nodes > limits.maxNodes) return false;
    const plist_type type = plist_get_node_type(node);
    if (type == PLIST_ARRAY) {
        return forEachArrayItem(
            node, [&](plist_t item) { return withinLimits(item, depth + 1, limits, nodes); });
    } else if (type == PLIST_DICT) {
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        bool ok = true;
        for (;;) {
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, nullptr, &value);
            if (value == nullptr) break;
            if (!withinLimits(value, depth + 1, limits, nodes)) {
                ok = false;
                break;
            }
        }
        std::free(iterator);
        return ok;
    }
    return true;
}

}  // namespace

std::optional<PlainValue> readPropertyList(std::string_view bytes, const PlistLimits& limits) {
    if (bytes.empty() || bytes.size() > limits.maxBytes ||
        bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    plist_t root = nullptr;
    const auto length = static_cast<std::uint32_t>(bytes.size());
    const bool binary = bytes.starts_with(binaryMagic);
    if (binary) {
        if (!BinaryPrecheck(bytes, limits).passes()) return std::nullopt;
        plist_from_bin(bytes.data(), length, &root);
    } else {
        if (!xmlPasses(bytes, limits)) return std::nullopt;
        plist_from_xml(bytes.data(), length, &root);
    }
    // libplist 2.2.0 reports a failure only by handing back no tree.
    if (root == nullptr) return std::nullopt;
    PlistHandle handle(root);
    // The binary precheck has counted the tree already.
    std::size_t nodes = 0;
    if (!binary && !withinLimits(root, 1, limits, nodes)) return std::nullopt;
    return convert(root);
}

}  // namespace qivra
