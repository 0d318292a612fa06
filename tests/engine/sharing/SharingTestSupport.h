#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "models/store/DataStore.h"
#include "tests/support/TestTree.h"

namespace qivra::testing {

inline std::filesystem::path fixtureFolder(const std::string& encoding) {
    return inSourceTree(QIVRA_SHARING_FIXTURES) / encoding;
}

inline std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A binary property list put together object by object, for inputs no
// well-behaved writer makes (cycles, deep chains, huge counts).
class BinaryPlist {
public:
    // Each returns the new object's index.
    std::size_t integer(std::uint8_t value) { return add({0x10, value}); }
    std::size_t string(const std::string& text) {
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(0x50 | text.size())};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return add(bytes);
    }
    // Containers (of fewer than 15 elements) refer to objects by index, two
    // bytes each; they may refer to objects added later, or to themselves.
    std::size_t array(const std::vector<std::size_t>& refs) {
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(0xA0 | refs.size())};
        appendRefs(bytes, refs);
        return add(bytes);
    }
    std::size_t dict(const std::vector<std::size_t>& keys, const std::vector<std::size_t>& values) {
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(0xD0 | keys.size())};
        appendRefs(bytes, keys);
        appendRefs(bytes, values);
        return add(bytes);
    }

    // `objectCount` overrides the trailer's count (to claim absurd sizes).
    std::string bytes(std::size_t top, std::uint64_t objectCount = 0) const {
        std::string out = "bplist00";
        std::vector<std::uint32_t> offsets;
        for (const auto& object : objects_) {
            offsets.push_back(static_cast<std::uint32_t>(out.size()));
            out.append(object.begin(), object.end());
        }
        const auto tableOffset = static_cast<std::uint64_t>(out.size());
        for (auto offset : offsets)
            for (int shift = 24; shift >= 0; shift -= 8)
                out.push_back(static_cast<char>((offset >> shift) & 0xFF));
        std::string trailer(32, '\0');
        trailer[6] = 4;  // offset width
        trailer[7] = 2;  // reference width
        auto put = [&](std::size_t at, std::uint64_t value) {
            for (int i = 7; i >= 0; --i, value >>= 8)
                trailer[at + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
        };
        put(8, objectCount ? objectCount : objects_.size());
        put(16, top);
        put(24, tableOffset);
        return out + trailer;
    }

private:
    static void appendRefs(std::vector<std::uint8_t>& bytes, const std::vector<std::size_t>& refs) {
        for (auto ref : refs) {
            bytes.push_back(static_cast<std::uint8_t>(ref >> 8));
            bytes.push_back(static_cast<std::uint8_t>(ref & 0xFF));
        }
    }

    std::size_t add(std::vector<std::uint8_t> object) {
        objects_.push_back(std::move(object));
        return objects_.size() - 1;
    }

    std::vector<std::vector<std::uint8_t>> objects_;
};

inline Action command(std::uint32_t id, std::string name, std::string pluginClass = "TypeText") {
    Action action;
    action.id = id;
    action.name = std::move(name);
    action.pluginClass = std::move(pluginClass);
    return action;
}

inline Shortcut shortcut(std::uint32_t id, std::string name,
                         std::vector<std::uint32_t> commands = {},
                         std::vector<std::uint32_t> launchers = {},
                         std::vector<std::uint32_t> contexts = {}) {
    Shortcut out;
    out.id = id;
    out.name = std::move(name);
    for (auto c : commands)
        out.actions.push_back({c, true, std::nullopt, std::nullopt});
    for (auto l : launchers)
        out.launchers.push_back({l, true});
    for (auto c : contexts)
        out.contexts.push_back({c, true});
    return out;
}

inline Launcher hotkeyLauncher(std::uint32_t id, std::int64_t keycode = 12) {
    HotkeyTrigger trigger;
    trigger.keycode = keycode;
    return {id, trigger, std::nullopt};
}

inline Context context(std::uint32_t id, std::string name) {
    Context out;
    out.id = id;
    out.name = std::move(name);
    return out;
}

}  // namespace qivra::testing
