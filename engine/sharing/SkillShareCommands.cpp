// The skill and bridge-pack commands of qivra-share.

#include <algorithm>

#include "engine/sharing/BridgePackIO.h"
#include "engine/sharing/ShareCommandLine.h"
#include "engine/sharing/ShareCommands.h"
#include "engine/sharing/SkillManager.h"
#include "platform/files/BoundedRead.h"
#include "platform/text/Counted.h"

namespace qivra {

namespace fs = std::filesystem;

namespace {

using share::Arguments;
using share::UsageError;

// Small descriptive inputs: metadata, manifests, prompts.
constexpr std::size_t maxSideFileBytes = 1024 * 1024;

template <class T>
T readJsonFile(const std::string& file) {
    return coding::decodeValue<T>(
        coding::parseJson(platform::readFileUpToOrThrow(file, maxSideFileBytes)));
}

std::string counts(std::size_t shortcuts, std::size_t actions, std::size_t launchers,
                   std::size_t contexts) {
    const auto n = [](std::size_t count) { return static_cast<std::int64_t>(count); };
    return platform::counted(n(shortcuts), "shortcut") + ", " +
           platform::counted(n(actions), "action") + ", " +
           platform::counted(n(launchers), "trigger") + ", " +
           platform::counted(n(contexts), "context");
}

std::string installedLine(const Skill& skill) {
    return "Installed " + skill.name + " (" + skill.id + " " + skill.version + "): " +
           counts(skill.shortcuts.size(), skill.actions.size(), skill.launchers.size(),
                  skill.contexts.size()) +
           "\n";
}

// The client of the commands that make no request.
class NoRequests final : public platform::HttpClient {
public:
    platform::HttpResponse send(const platform::HttpRequest&, std::stop_token) override {
        throw platform::HttpError(platform::HttpError::Kind::transport,
                                  "This command makes no network requests.");
    }
};

}  // namespace

ShareCommands::Outcome ShareCommands::runSkill(const std::vector<std::string>& words) const {
    const std::string command = "skill " + (words.empty() ? std::string() : words.front());
    return share::guarded([&]() -> Outcome {
        if (words.empty()) throw UsageError("skill needs a command.");
        const Arguments arguments({words.begin() + 1, words.end()},
                                  {"--store", "--ids", "--meta", "--ca-file"}, {"--activate"});
        const auto& positional = arguments.positional();
        const std::string& verb = words.front();
        std::unique_ptr<platform::HttpClient> http = std::make_unique<NoRequests>();
        if (verb == "download") {
            const auto caFile = arguments.value("--ca-file");
            http = d_.httpClient(caFile ? std::optional(fs::path(*caFile)) : std::nullopt);
        }
        const SkillManager manager({d_.skillsFolder, d_.clock, *http, d_.skillCatalogue});
        // Saves the store with the new skill; when that fails the store file
        // keeps its old records, so the new folder is taken back.
        auto keepInstalled = [&](const fs::path& file, const DataStore& store,
                                 const std::string& id) {
            try {
                share::writeStore(file, store, d_.storeInUse);
            } catch (...) {
                DataStore unused = store;
                manager.uninstallSkill(id, unused);
                throw;
            }
        };

        if (verb == "export") {
            arguments.allowOnly({"--ids", "--meta"});
            arguments.expectCount(1, command);
            const auto ids = share::parseIdentifiers(arguments.required("--ids", command));
            const auto metadata =
                readJsonFile<SkillMetadata>(arguments.required("--meta", command));
            const DataStore store = share::readStore(positional[0], false);
            return {0, manager.exportAsSkill(ids, metadata, store) + "\n", ""};
        }
        if (verb == "install") {
            arguments.allowOnly({"--store", "--activate"});
            arguments.expectCount(1, command);
            const fs::path file = arguments.required("--store", command);
            share::checkStoreFree(file, d_.storeInUse);
            const std::string bytes =
                platform::readFileUpToOrThrow(positional[0], SkillManager::maxPackageBytes);
            DataStore store = share::readStore(file, true);
            const Skill skill = manager.installSkill(bytes, store, arguments.has("--activate"));
            keepInstalled(file, store, skill.id);
            return {0, installedLine(skill), ""};
        }
        if (verb == "uninstall") {
            arguments.allowOnly({"--store"});
            arguments.expectCount(1, command);
            const fs::path file = arguments.required("--store", command);
            share::checkStoreFree(file, d_.storeInUse);
            DataStore store = share::readStore(file, true);
            manager.uninstallSkill(positional[0], store);
            share::writeStore(file, store, d_.storeInUse);
            return {0, "Uninstalled " + positional[0] + "\n", ""};
        }
        if (verb == "list") {
            arguments.allowOnly({});
            if (!positional.empty()) throw UsageError("Wrong arguments for " + command + ".");
            auto skills = manager.loadInstalledSkills();
            std::sort(skills.begin(), skills.end(),
                      [](const Skill& a, const Skill& b) { return a.id < b.id; });
            std::string text;
            for (const auto& skill : skills)
                text += skill.id + "\t" + skill.version + "\t" + skill.name + "\n";
            return {0, text, ""};
        }
        if (verb == "catalogue") {
            arguments.allowOnly({});
            if (!positional.empty()) throw UsageError("Wrong arguments for " + command + ".");
            std::string text;
            for (const auto& manifest : manager.fetchRegistrySkills())
                text += manifest.id + "\t" + manifest.version + "\t" +
                        std::string(coding::toRaw(manifest.category)) + "\t" + manifest.name +
                        "\t" + manifest.downloadURL + "\n";
            return {0, text, ""};
        }
        if (verb == "download") {
            arguments.allowOnly({"--store", "--ca-file"});
            arguments.expectCount(1, command);
            const fs::path file = arguments.required("--store", command);
            share::checkStoreFree(file, d_.storeInUse);
            const auto catalogue = manager.fetchRegistrySkills();
            const auto entry = std::find_if(catalogue.begin(), catalogue.end(),
                                            [&](const auto& m) { return m.id == positional[0]; });
            if (entry == catalogue.end())
                throw std::runtime_error("No skill '" + positional[0] + "' in the catalogue.");
            const std::string bytes = manager.fetchPackage(*entry);
            DataStore store = share::readStore(file, true);
            const Skill skill = manager.installDownloaded(bytes, *entry, store);
            keepInstalled(file, store, skill.id);
            return {0, installedLine(skill) + "Its shortcuts are off until you turn them on.\n",
                    ""};
        }
        throw UsageError("Unknown command " + command + ".");
    });
}

ShareCommands::Outcome ShareCommands::runBridge(const std::vector<std::string>& words) const {
    const std::string command = "bridge " + (words.empty() ? std::string() : words.front());
    return share::guarded([&]() -> Outcome {
        if (words.empty()) throw UsageError("bridge needs a command.");
        const Arguments arguments({words.begin() + 1, words.end()},
                                  {"--store", "--manifest", "--prompt", "--app-shortcuts"}, {});
        const auto& positional = arguments.positional();
        const std::string& verb = words.front();

        if (verb == "export") {
            arguments.allowOnly({"--store", "--manifest", "--prompt", "--app-shortcuts"});
            if (!positional.empty()) throw UsageError("Wrong arguments for " + command + ".");
            BridgePack pack;
            pack.manifest =
                readJsonFile<BridgePackManifest>(arguments.required("--manifest", command));
            pack.dataStore = share::readStore(arguments.required("--store", command), false);
            pack.aiSystemPrompt = platform::readFileUpToOrThrow(
                arguments.required("--prompt", command), maxSideFileBytes);
            if (const auto shortcuts = arguments.value("--app-shortcuts"))
                pack.appKeyboardShortcuts = readJsonFile<std::vector<AppShortcutRef>>(*shortcuts);
            return {0, BridgePackIO::exportPack(pack) + "\n", ""};
        }
        if (verb == "load") {
            arguments.allowOnly({});
            arguments.expectCount(1, command);
            const BridgePack pack = BridgePackIO::loadFile(positional[0]);
            const DataStore& store = pack.dataStore;
            const auto& manifest = pack.manifest;
            std::string text = manifest.name + " v" + manifest.version + " (" + manifest.id +
                               ") for " + manifest.targetAppName + " (" +
                               manifest.targetAppBundleID + ") by " + manifest.author + "\n" +
                               counts(store.shortcuts.size(), store.actions.size(),
                                      store.launchers.size(), store.contexts.size()) +
                               "\n";
            if (pack.appKeyboardShortcuts)
                text +=
                    platform::counted(static_cast<std::int64_t>(pack.appKeyboardShortcuts->size()),
                                      "application shortcut") +
                    " listed\n";
            return {0, text, ""};
        }
        if (verb == "install") {
            arguments.allowOnly({"--store"});
            arguments.expectCount(1, command);
            const fs::path file = arguments.required("--store", command);
            share::checkStoreFree(file, d_.storeInUse);
            const BridgePack pack = BridgePackIO::loadFile(positional[0]);
            DataStore store = share::readStore(file, true);
            const auto report = BridgePackIO::install(pack, store);
            share::writeStore(file, store, d_.storeInUse);
            return {0,
                    report.summary() + "\n" +
                        share::droppedReferencesLine(report.referencesDropped, "the pack"),
                    ""};
        }
        throw UsageError("Unknown command " + command + ".");
    });
}

}  // namespace qivra
