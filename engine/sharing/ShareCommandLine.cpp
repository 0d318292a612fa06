#include "engine/sharing/ShareCommandLine.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/sharing/ExportBundle.h"
#include "platform/cli/CommandLine.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedRead.h"
#include "platform/files/PrivateFolder.h"
#include "platform/text/Counted.h"

namespace qivra::share {

namespace fs = std::filesystem;

Arguments::Arguments(const std::vector<std::string>& words,
                     const std::vector<std::string>& valueFlags,
                     const std::vector<std::string>& switches) {
    std::vector<platform::CommandLineOption> options;
    for (const auto& flag : valueFlags)
        options.push_back({flag.substr(2), "VALUE"});
    for (const auto& flag : switches)
        options.push_back({flag.substr(2), {}});
    const platform::CommandLine line(words, options);
    if (line.unknownOption()) throw UsageError("Unknown option " + *line.unknownOption() + ".");
    if (!line.error().empty()) throw UsageError(line.error());
    positional_ = line.positional();
    for (const auto& name : line.given())
        flags_["--" + name] = line.value(name).value_or("");
}

std::optional<std::string> Arguments::value(const std::string& flag) const {
    const auto found = flags_.find(flag);
    return found == flags_.end() ? std::nullopt : std::optional(found->second);
}

std::string Arguments::required(const std::string& flag, const std::string& command) const {
    const auto found = value(flag);
    if (!found) throw UsageError(command + " needs " + flag + ".");
    return *found;
}

void Arguments::allowOnly(std::initializer_list<std::string> flags) const {
    for (const auto& [flag, value] : flags_)
        if (std::find(flags.begin(), flags.end(), flag) == flags.end())
            throw UsageError("Unknown option " + flag + ".");
}

void Arguments::expectCount(std::size_t count, const std::string& command) const {
    if (count == 0 ? positional_.empty() : positional_.size() != count)
        throw UsageError("Wrong arguments for " + command + ".");
}

std::vector<EntityID> parseIdentifiers(const std::string& list) {
    std::vector<EntityID> ids;
    std::string_view rest = list;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        std::uint32_t value = 0;
        const auto parsed = std::from_chars(item.data(), item.data() + item.size(), value);
        if (item.empty() || parsed.ec != std::errc() || parsed.ptr != item.data() + item.size())
            throw UsageError("\"" + std::string(item) + "\" is no shortcut identifier.");
        ids.emplace_back(value);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return ids;
}

std::string droppedReferencesLine(std::int64_t count, const std::string& source) {
    if (count <= 0) return "";
    return "Left out " + platform::counted(count, "reference") + " to records " + source +
           " did not carry.\n";
}

DataStore readStore(const fs::path& file, bool missingIsEmpty) {
    std::error_code ignored;
    if (missingIsEmpty && !fs::exists(file, ignored)) return DataStore();
    const auto read = platform::readFileUpTo(file, ExportBundle::maxBytes);
    if (!read.ok()) throw std::runtime_error(file.string() + " cannot be read as a data store.");
    try {
        return DataStore::decodeDocument(read.bytes);
    } catch (const std::exception& error) {
        throw std::runtime_error(file.string() + " is not a Qivra data store: " + error.what());
    }
}

void checkStoreFree(const fs::path& file, const std::function<bool(const fs::path&)>& inUse) {
    if (inUse(file)) throw std::runtime_error(storeInUseText);
}

void writeStore(const fs::path& file, const DataStore& store,
                const std::function<bool(const fs::path&)>& inUse) {
    checkStoreFree(file, inUse);
    if (file.has_parent_path())
        if (const auto error = platform::createPrivateFolders(file.parent_path()))
            throw std::system_error(error, "Cannot create " + file.parent_path().string());
    // The same bytes the application saves: the document and a final newline.
    platform::writeFileAtomically(file, store.encodeDocument() + "\n");
}

}  // namespace qivra::share
