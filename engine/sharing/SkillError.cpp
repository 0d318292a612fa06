#include "engine/sharing/SkillError.h"

namespace qivra {

SkillError SkillError::skillNotFound(const std::string& id) {
    return {Case::skillNotFound, "Skill '" + id + "' is not installed."};
}

SkillError SkillError::downloadFailed(const std::string& url) {
    return {Case::downloadFailed, "Failed to download skill from " + url + "."};
}

SkillError SkillError::directoryError(const std::string& detail) {
    return {Case::directoryError, "Skills directory error: " + detail};
}

SkillError SkillError::invalidSkillData() {
    return {Case::invalidSkillData, "The .qvskill file does not contain a valid skill."};
}

SkillError SkillError::packageRefused(const std::string& url, const std::string& name) {
    return {Case::packageRefused, "The package from " + url + " was refused: its SHA-256 digest " +
                                      "is not the one this copy of Qivra Pro expects for " + name +
                                      "."};
}

SkillError SkillError::alreadyInstalled(const std::string& id) {
    return {Case::alreadyInstalled, "Skill '" + id + "' is already installed."};
}

}  // namespace qivra
