#pragma once

#include <stdexcept>
#include <string>

namespace qivra {

// Why a skill operation failed; what() is the text shown to the user.
class SkillError : public std::runtime_error {
public:
    enum class Case {
        skillNotFound,
        downloadFailed,
        directoryError,
        invalidSkillData,
        alreadyInstalled,
        packageRefused
    };

    static SkillError skillNotFound(const std::string& id);
    static SkillError downloadFailed(const std::string& url);
    static SkillError directoryError(const std::string& detail);
    static SkillError invalidSkillData();
    static SkillError alreadyInstalled(const std::string& id);
    // The bytes at `url` are not the ones the catalogue pins for `name`.
    static SkillError packageRefused(const std::string& url, const std::string& name);

    Case which() const { return which_; }

private:
    SkillError(Case which, const std::string& text) : std::runtime_error(text), which_(which) {}

    Case which_;
};

}  // namespace qivra
