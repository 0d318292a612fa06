#include "engine/sharing/SkillCatalogue.h"

#include <stdexcept>

#include "engine/sharing/SkillPackageDigests.h"

namespace qivra {

namespace {

std::string pinnedDigest(const SkillManifest& manifest) {
    const std::string name = manifest.id + "/" + manifest.version;
    for (const auto& [package, digest] : skillPackageDigests)
        if (package == name) return std::string(digest);
    // The build generates a digest for every package file; a row without
    // its file is a build fault.
    throw std::logic_error("No package file for the catalogue entry " + name + ".");
}

}  // namespace

std::string_view SkillCatalogue::defaultRegistry() {
    return QIVRA_SKILL_REGISTRY;
}

SkillCatalogue SkillCatalogue::installed(const std::filesystem::path& folder) {
    SkillCatalogue catalogue = builtIn("file://" + folder.generic_string());
    catalogue.installedFolder_ = folder;
    return catalogue;
}

SkillCatalogue SkillCatalogue::chosen(const std::optional<std::string>& registry,
                                      const std::filesystem::path& installedFolder) {
    const std::string remote = registry.value_or(std::string(defaultRegistry()));
    return remote.empty() ? installed(installedFolder) : builtIn(remote);
}

std::optional<std::filesystem::path> SkillCatalogue::installedPackage(
    const SkillManifest& manifest) const {
    const SkillCatalogueEntry* entry = find(manifest);
    if (installedFolder_.empty() || entry == nullptr ||
        entry->manifest.downloadURL != manifest.downloadURL)
        return std::nullopt;
    return installedFolder_ / "skills" / manifest.id / (manifest.version + ".qvskill");
}

std::string SkillCatalogue::downloadURL(std::string_view registry, const SkillManifest& manifest) {
    return std::string(registry) + "/skills/" + manifest.id + "/" + manifest.version + ".qvskill";
}

SkillCatalogue SkillCatalogue::builtIn(std::string_view registry) {
    using C = SkillCategory;
    const std::string team = "Qivra Pro Team";
    std::vector<SkillManifest> rows{
        {"com.halvane.skills.date-stamps",
         "Date Stamps",
         "Types today's date or the current time wherever the cursor is.",
         "1.0.0",
         team,
         C::productivity,
         {"date", "time", "typing"},
         "",
         "calendar-symbolic",
         128,
         5210},
        {"com.halvane.skills.code-snippets",
         "Code Snippets",
         "Types script headers and review notes you write again and again.",
         "1.0.0",
         team,
         C::development,
         {"code", "snippets", "shell", "review"},
         "",
         "text-x-script-symbolic",
         96,
         3874},
        {"com.halvane.skills.qivra-controls",
         "Qivra Controls",
         "Opens the editor and the activity report from anywhere.",
         "1.0.0",
         team,
         C::system,
         {"qivra", "editor", "report"},
         "",
         "preferences-system-symbolic",
         64,
         2290},
        {"com.halvane.skills.prompt-snippets",
         "Prompt Snippets",
         "Types ready-made prompts around the text on the clipboard for any chat assistant.",
         "1.0.0",
         team,
         C::ai,
         {"prompts", "chat", "clipboard"},
         "",
         "dialog-information-symbolic",
         143,
         6032},
        {"com.halvane.skills.meeting-keys",
         "Meeting Keys",
         "One hotkey each to mute and to switch the camera in browser video calls.",
         "1.0.0",
         team,
         C::media,
         {"meetings", "microphone", "camera", "video"},
         "",
         "camera-video-symbolic",
         57,
         1948},
    };
    std::vector<SkillCatalogueEntry> entries;
    for (auto& row : rows) {
        row.downloadURL = downloadURL(registry, row);
        std::string digest = pinnedDigest(row);
        entries.push_back({std::move(row), std::move(digest)});
    }
    return SkillCatalogue(std::move(entries));
}

const SkillCatalogueEntry* SkillCatalogue::find(const SkillManifest& manifest) const {
    for (const auto& entry : entries_)
        if (entry.manifest.id == manifest.id && entry.manifest.version == manifest.version)
            return &entry;
    return nullptr;
}

}  // namespace qivra
