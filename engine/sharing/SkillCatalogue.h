#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/skills/SkillManifest.h"

namespace qivra {

// A package the catalogue offers and the digest its bytes must have.
struct SkillCatalogueEntry {
    SkillManifest manifest;
    std::string sha256;  // lower-case hexadecimal
};

// The skills offered for install. The built-in entries are the maker's own
// packages, kept in the repository and pinned by digest at build time, so
// neither the installed copies nor a registry (or whoever answers in its
// place) can serve anything else.
class SkillCatalogue {
public:
    // The registry this build was made with; empty: none.
    static std::string_view defaultRegistry();
    // <registry>/skills/<id>/<version>.qvskill
    static std::string downloadURL(std::string_view registry, const SkillManifest& manifest);
    // The five built-in entries, in their fixed order, served from `registry`.
    static SkillCatalogue builtIn(std::string_view registry);
    // The same entries read from the packages installed with the program, in
    // `folder` as a registry lays them out (skills/<id>/<version>.qvskill).
    static SkillCatalogue installed(const std::filesystem::path& folder);
    // From `registry` when one is configured (not empty), else installed.
    static SkillCatalogue chosen(const std::optional<std::string>& registry,
                                 const std::filesystem::path& installedFolder);

    explicit SkillCatalogue(std::vector<SkillCatalogueEntry> entries)
        : entries_(std::move(entries)) {}

    const std::vector<SkillCatalogueEntry>& entries() const { return entries_; }
    // The entry with the manifest's id and version, or nullptr.
    const SkillCatalogueEntry* find(const SkillManifest& manifest) const;
    // The installed package file of the manifest's entry, when this catalogue
    // reads installed packages and the manifest asks for that entry's address.
    std::optional<std::filesystem::path> installedPackage(const SkillManifest& manifest) const;

private:
    std::vector<SkillCatalogueEntry> entries_;
    std::filesystem::path installedFolder_;
};

}  // namespace qivra
