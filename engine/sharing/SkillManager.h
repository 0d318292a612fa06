#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sharing/ImportExport.h"
#include "engine/sharing/SkillCatalogue.h"
#include "engine/sharing/SkillError.h"
#include "models/skills/Skill.h"
#include "models/store/DataStore.h"
#include "platform/net/HttpClient.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/Clock.h"
#include "platform/time/MainQueue.h"

namespace qivra {

// Skill packages (".qvskill"): export, the installed skills (one folder per
// skill in the skills folder, holding skill.json and mapping.json), install,
// uninstall and the download of catalogue packages. Holds no state of its
// own: every operation reads the skill files anew. The operations that take
// a DataStore change it in place and never save it; they run on the thread
// that owns that store (the main thread for the engine's), except those
// marked otherwise.
class SkillManager {
public:
    // Packages larger than this are refused, read from a file or downloaded.
    static constexpr std::size_t maxPackageBytes = 8 * 1024 * 1024;

    struct Dependencies {
        std::filesystem::path skillsFolder;  // AppPaths::skillsFolder()
        const platform::Clock& clock;
        platform::HttpClient& http;
        SkillCatalogue catalogue;
        platform::Duration downloadTimeout = platform::seconds(60);
    };

    explicit SkillManager(Dependencies dependencies);

    // The skills whose folder holds a readable skill.json, in directory
    // order. Never fails; creates nothing.
    std::vector<Skill> loadInstalledSkills() const;

    // A package of the chosen shortcuts with everything they use, records
    // keeping their store identifiers; pretty JSON with sorted keys.
    std::string exportAsSkill(const std::vector<EntityID>& shortcutIDs,
                              const SkillMetadata& metadata, const DataStore& from) const;

    // Adds the package's records under fresh identifiers, its shortcuts
    // switched off unless `activateShortcuts` (a file from someone else runs
    // nothing before the user saw it), and writes the skill's folder;
    // returns the skill as written to skill.json. All or
    // nothing: on any failure the store and the skills folder are as before.
    // Throws the reader's DecodingError, SkillError (invalidSkillData,
    // alreadyInstalled, directoryError), IdentifierExhausted, or the file
    // system's error.
    Skill installSkill(std::string_view bytes, DataStore& into, bool activateShortcuts) const;

    // Removes exactly the records the install added, then the folder.
    // Throws SkillError::skillNotFound when there is no readable install
    // record; the store is then unchanged.
    void uninstallSkill(const std::string& id, DataStore& from) const;

    // The catalogue's entries; no network request.
    std::vector<SkillManifest> fetchRegistrySkills() const;

    // Any thread (it blocks): the package bytes, read from the installed
    // catalogue or fetched over https only, without redirects, at most
    // maxPackageBytes, and only when their SHA-256 is the catalogue's for
    // that id and version. Throws SkillError::downloadFailed (naming where it
    // tried), SkillError::packageRefused (another digest) or the HTTP
    // client's error.
    std::string fetchPackage(const SkillManifest& manifest, std::stop_token stop = {}) const;
    // Installs fetched bytes with every shortcut switched off (they came
    // from outside: the user turns them on after seeing them) and the
    // download address as sourceURL.
    Skill installDownloaded(std::string_view bytes, const SkillManifest& manifest,
                            DataStore& into) const;

    // Main thread: fetches on `worker`, then installs into `into` on the
    // main thread and calls `done` there with nothing or the failure. The
    // caller keeps `into` alive and leaves it alone until then.
    void downloadAndInstall(const SkillManifest& manifest, DataStore& into,
                            platform::BackgroundQueue& worker, platform::MainQueue& main,
                            std::function<void(std::exception_ptr)> done) const;

    // A package's skill; throws the reader's DecodingError, or
    // SkillError::invalidSkillData when larger than maxPackageBytes.
    static Skill readPackage(std::string_view bytes);
    // What installing the package would add, and its commands that run
    // shell commands, scripts or AI requests; throws as readPackage.
    static ImportPreview previewPackage(std::string_view bytes);

    // An identifier that may name a folder: 1 to 200 of [A-Za-z0-9._-],
    // not starting with ".".
    static bool isSafeSkillID(std::string_view id);

private:
    Skill install(Skill skill, DataStore& into) const;
    // The skill's folder, after checking that it lies directly in the
    // skills folder; nothing when it does not.
    std::optional<std::filesystem::path> skillFolder(const std::string& id) const;

    Dependencies d_;
};

}  // namespace qivra
