#include "engine/sharing/ShareCommands.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/sharing/ImportExport.h"
#include "engine/sharing/LegacyPlistReader.h"
#include "engine/sharing/ShortcutSupportReport.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedRead.h"
#include "platform/files/PrivateFolder.h"

namespace qivra {

namespace fs = std::filesystem;

namespace {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words of a command line: positional arguments and flags with values.
class Arguments {
public:
    Arguments(std::vector<std::string> words, std::vector<std::string> valueFlags)
        : valueFlags_(std::move(valueFlags)) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string& word = words[i];
            if (!word.starts_with("--")) {
                positional_.push_back(word);
            } else if (takesValue(word)) {
                if (i + 1 >= words.size()) throw UsageError(word + " needs a value.");
                flags_[word] = words[++i];
            } else {
                flags_[word] = "";
            }
        }
    }

    const std::vector<std::string>& positional() const { return positional_; }
    bool has(const std::string& flag) const { return flags_.contains(flag); }
    std::optional<std::string> value(const std::string& flag) const {
        const auto found = flags_.find(flag);
        return found == flags_.end() ? std::nullopt : std::optional(found->second);
    }
    void allowOnly(std::initializer_list<std::string> flags) const {
        for (const auto& [flag, value] : flags_)
            if (std::find(flags.begin(), flags.end(), flag) == flags.end())
                throw UsageError("Unknown option " + flag + ".");
    }

private:
    bool takesValue(const std::string& flag) const {
        return std::find(valueFlags_.begin(), valueFlags_.end(), flag) != valueFlags_.end();
    }

    std::vector<std::string> valueFlags_;
    std::vector<std::string> positional_;
    std::map<std::string, std::string> flags_;
};

// A document to import: one too large to be a bundle is no bundle.
std::string readDocument(const fs::path& file) {
    const auto read = platform::readFileUpTo(file, ExportBundle::maxBytes);
    switch (read.status) {
        case platform::BoundedRead::Status::ok:
            return read.bytes;
        case platform::BoundedRead::Status::missing:
            throw std::runtime_error("No file at " + file.string() + ".");
        case platform::BoundedRead::Status::tooLarge:
            throw ImportError(ImportError::Case::unsupportedFormat);
        case platform::BoundedRead::Status::unreadable:
            break;
    }
    throw std::runtime_error(file.string() + " cannot be read.");
}

// The store in the file; an empty store when `missingIsEmpty` and there is none.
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

std::string skippedLines(const LegacyMigrationDetail& detail) {
    std::string text;
    for (const auto& item : detail.skipped)
        text += "skipped " + item.category + " '" + item.name + "': " + item.reason + "\n";
    return text;
}

std::string reportText(const ImportReport& report) {
    std::string text = report.summary() + "\n";
    if (report.referencesDropped > 0)
        text += "Left out " + std::to_string(report.referencesDropped) +
                " references to records the file did not carry.\n";
    return text;
}

}  // namespace

std::string ShareCommands::usage() {
    return "usage: qivra-share legacy-read FOLDER\n"
           "       qivra-share export (--all|--shortcuts ID,...) STORE\n"
           "       qivra-share preview FILE...\n"
           "       qivra-share import FILE... --store STORE\n"
           "       qivra-share merge-legacy FOLDER --store STORE\n"
           "       qivra-share install-missing BUNDLE --store STORE [--activate]\n"
           "       qivra-share support-report STORE [--with-contents]\n";
}

ShareCommands::Outcome ShareCommands::run(const std::vector<std::string>& words) const {
    if (words.empty()) return {1, "", usage()};
    const std::string command = words.front();
    const Date now = d_.clock.now();
    try {
        const Arguments arguments({words.begin() + 1, words.end()}, {"--store", "--shortcuts"});
        const auto& positional = arguments.positional();
        auto expectCount = [&](std::size_t count) {
            if (count == 0 ? positional.empty() : positional.size() != count)
                throw UsageError("Wrong arguments for " + command + ".");
        };
        auto storeArgument = [&] {
            const auto store = arguments.value("--store");
            if (!store) throw UsageError(command + " needs --store STORE.");
            return fs::path(*store);
        };
        // Writes the finished store, unless the running application owns it.
        auto writeStore = [&](const fs::path& file, const DataStore& store) {
            if (d_.storeInUse(file))
                throw std::runtime_error(file.string() +
                                         " is in use by a running Qivra Pro; quit it first.");
            if (file.has_parent_path())
                if (const auto error = platform::createPrivateFolders(file.parent_path()))
                    throw std::system_error(error, "Cannot create " + file.parent_path().string());
            // The same bytes the application saves: the document and a final newline.
            platform::writeFileAtomically(file, store.encodeDocument() + "\n");
        };

        if (command == "legacy-read") {
            arguments.allowOnly({});
            expectCount(1);
            std::error_code ignored;
            if (!fs::is_directory(positional[0], ignored))
                throw std::runtime_error("No folder at " + positional[0] + ".");
            const auto detail =
                LegacyPlistReader().loadDataStoreWithDetail(fs::path(positional[0]));
            return {0, detail.fullSummary() + "\n" + skippedLines(detail), ""};
        }
        if (command == "export") {
            arguments.allowOnly({"--all", "--shortcuts"});
            expectCount(1);
            const DataStore store = readStore(positional[0], false);
            if (arguments.has("--all") == arguments.has("--shortcuts"))
                throw UsageError("export needs either --all or --shortcuts ID,...");
            const std::string bundle =
                arguments.has("--all")
                    ? ImportExport::exportAll(store, now)
                    : ImportExport::exportShortcuts(
                          parseIdentifiers(*arguments.value("--shortcuts")), store, now);
            return {0, bundle + "\n", ""};
        }
        if (command == "preview") {
            arguments.allowOnly({});
            expectCount(0);
            std::vector<std::string> documents;
            for (const auto& file : positional)
                documents.push_back(readDocument(file));
            const ImportPreview preview = ImportExport::previewBundles(documents, now);
            std::string text = preview.summary() + "\n";
            for (const auto& action : preview.dangerousActions)
                text += "runs code: " + action.name + " (" + action.pluginClass + ")\n";
            return {0, text, ""};
        }
        if (command == "import") {
            arguments.allowOnly({"--store"});
            expectCount(0);
            const fs::path file = storeArgument();
            DataStore store = readStore(file, true);
            ImportReport total;
            for (const auto& document : positional) {
                total.add(ImportExport::importBundle(readDocument(document), store, now));
            }
            writeStore(file, store);
            return {0, reportText(total), ""};
        }
        if (command == "merge-legacy") {
            arguments.allowOnly({"--store"});
            expectCount(1);
            const fs::path file = storeArgument();
            std::error_code ignored;
            if (!fs::is_directory(positional[0], ignored))
                throw std::runtime_error("No folder at " + positional[0] + ".");
            DataStore store = readStore(file, true);
            const auto detail =
                LegacyPlistReader().loadDataStoreWithDetail(fs::path(positional[0]));
            const ImportReport report = ImportExport::mergeStore(detail.store, store, now);
            writeStore(file, store);
            return {0, detail.fullSummary() + "\n" + reportText(report), ""};
        }
        if (command == "install-missing") {
            arguments.allowOnly({"--store", "--activate"});
            expectCount(1);
            const fs::path file = storeArgument();
            const auto bundle = ImportExport::readDocument(readDocument(positional[0]), now);
            if (!bundle) throw ImportError(ImportError::Case::unsupportedFormat);
            DataStore store = readStore(file, true);
            const ImportReport report = ImportExport::installMissingShortcuts(
                *bundle, store, arguments.has("--activate"), now);
            writeStore(file, store);
            return {0, reportText(report), ""};
        }
        if (command == "support-report") {
            arguments.allowOnly({"--with-contents"});
            expectCount(1);
            const DataStore store = readStore(positional[0], false);
            // No engine runs here, so no context is active.
            return {0,
                    ShortcutSupportReport::data(store, arguments.has("--with-contents"),
                                                d_.environment(), {}, now) +
                        "\n",
                    ""};
        }
        return {1, "", "Unknown command " + command + ".\n" + usage()};
    } catch (const UsageError& error) {
        return {1, "", std::string(error.what()) + "\n" + usage()};
    } catch (const std::exception& error) {
        return {1, "", std::string(error.what()) + "\n"};
    }
}

}  // namespace qivra
