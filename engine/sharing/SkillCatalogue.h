#pragma once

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

// The skills offered for download. The built-in entries are the maker's own
// packages, kept in the repository and pinned by digest at build time, so a
// registry (or whoever answers in its place) can serve nothing else.
class SkillCatalogue {
public:
    // The registry this build was made with.
    static std::string_view defaultRegistry();
    // <registry>/skills/<id>/<version>.qvskill
    static std::string downloadURL(std::string_view registry, const SkillManifest& manifest);
    // The five built-in entries, in their fixed order, served from `registry`.
    static SkillCatalogue builtIn(std::string_view registry);

    explicit SkillCatalogue(std::vector<SkillCatalogueEntry> entries)
        : entries_(std::move(entries)) {}

    const std::vector<SkillCatalogueEntry>& entries() const { return entries_; }
    // The entry with the manifest's id and version, or nullptr.
    const SkillCatalogueEntry* find(const SkillManifest& manifest) const;

private:
    std::vector<SkillCatalogueEntry> entries_;
};

}  // namespace qivra
