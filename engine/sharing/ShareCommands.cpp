#include "engine/sharing/ShareCommands.h"

#include <stdexcept>
#include <system_error>

#include "engine/sharing/ImportExport.h"
#include "engine/sharing/LegacyPlistReader.h"
#include "engine/sharing/ShareCommandLine.h"
#include "engine/sharing/ShortcutSupportReport.h"
#include "platform/ProductVersion.h"
#include "platform/files/BoundedRead.h"

namespace qivra {

namespace fs = std::filesystem;

namespace {

using share::Arguments;
using share::parseIdentifiers;
using share::readStore;
using share::UsageError;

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

std::string skippedLines(const LegacyMigrationDetail& detail) {
    std::string text;
    for (const auto& item : detail.skipped)
        text += "skipped " + item.category + " '" + item.name + "': " + item.reason + "\n";
    return text;
}

std::string reportText(const ImportReport& report) {
    return report.summary() + "\n" +
           share::droppedReferencesLine(report.referencesDropped, "the file");
}

}  // namespace

std::string ShareCommands::usage() {
    return "usage: qivra-share legacy-read FOLDER\n"
           "       qivra-share export (--all|--shortcuts ID,...) STORE\n"
           "       qivra-share preview FILE...\n"
           "       qivra-share import FILE... --store STORE [--activate]\n"
           "       qivra-share merge-legacy FOLDER --store STORE\n"
           "       qivra-share install-missing BUNDLE --store STORE [--activate]\n"
           "       qivra-share support-report STORE [--with-contents]\n"
           "       qivra-share skill export --ids ID,... --meta META.json STORE\n"
           "       qivra-share skill install PACKAGE --store STORE [--activate]\n"
           "       qivra-share skill uninstall SKILL-ID --store STORE\n"
           "       qivra-share skill list\n"
           "       qivra-share skill catalogue\n"
           "       qivra-share skill download SKILL-ID --store STORE [--ca-file FILE]\n"
           "       qivra-share bridge export --manifest M --store STORE --prompt P "
           "[--app-shortcuts A]\n"
           "       qivra-share bridge load PACK\n"
           "       qivra-share bridge install PACK --store STORE\n"
           "       qivra-share channel TYPE --allow ID,... [--prefix TEXT] [--token-stdin]\n"
           "       qivra-share channel TYPE --off\n"
           "       qivra-share --help | --version\n"
           "\n"
           "STORE is a DataStore.json; the application's own is\n"
           "~/.local/share/qivra-pro/store/DataStore.json, which is refused while Qivra\n"
           "Pro runs.\n"
           "\n"
           "channel switches a remote channel (telegram, slack, discord, teams) on for\n"
           "the senders named, or off, in\n"
           "~/.local/share/qivra-pro/channels/ChannelStore.json while Qivra Pro is not\n"
           "running; --token-stdin reads the bot token from standard input into the\n"
           "desktop keyring.\n"
           "\n"
           "Exit status: 0 done, 1 the command failed, 2 the command line is wrong.\n"
           "Environment: QIVRA_SKILL_REGISTRY, a skill registry to download from (a mirror)\n"
           "instead of the packages installed with Qivra Pro.\n";
}

ShareCommands::Outcome ShareCommands::run(const std::vector<std::string>& words) const {
    if (words.empty()) return {usageStatus, "", usage()};
    const std::string command = words.front();
    if (command.starts_with('-'))
        return share::guarded([&]() -> Outcome {
            const Arguments arguments(words, {}, {"--help", "--version"});
            if (arguments.positional().empty() &&
                arguments.has("--help") != arguments.has("--version"))
                return {0,
                        arguments.has("--help")
                            ? usage()
                            : "qivra-share " + std::string(productVersion) + "\n",
                        ""};
            throw UsageError("--help and --version go alone.");
        });
    if (command == "skill") return runSkill({words.begin() + 1, words.end()});
    if (command == "bridge") return runBridge({words.begin() + 1, words.end()});
    if (command == "channel") return runChannel({words.begin() + 1, words.end()});
    const Date now = d_.clock.now();
    return share::guarded([&]() -> Outcome {
        const Arguments arguments({words.begin() + 1, words.end()}, {"--store", "--shortcuts"},
                                  {"--all", "--activate", "--with-contents"});
        const auto& positional = arguments.positional();
        auto expectCount = [&](std::size_t count) { arguments.expectCount(count, command); };
        // The store the command writes, refused first when the application owns it.
        auto storeArgument = [&] {
            const fs::path file = arguments.required("--store", command);
            share::checkStoreFree(file, d_.storeInUse);
            return file;
        };
        auto writeStore = [&](const fs::path& file, const DataStore& store) {
            share::writeStore(file, store, d_.storeInUse);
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
            arguments.allowOnly({"--store", "--activate"});
            expectCount(0);
            const fs::path file = storeArgument();
            DataStore store = readStore(file, true);
            ImportReport total;
            for (const auto& document : positional) {
                total.add(ImportExport::importBundle(readDocument(document), store,
                                                     arguments.has("--activate"), now));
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
        return {usageStatus, "", "Unknown command " + command + ".\n" + usage()};
    });
}

}  // namespace qivra
