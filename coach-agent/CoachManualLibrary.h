#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/notifications/NotificationCenter.h"
#include "platform/random/Uuid.h"
#include "platform/time/Clock.h"
#include "platform/workspace/ApplicationCatalog.h"

namespace qivra {

// Posted (no user information) after every add and remove.
inline constexpr std::string_view qvCoachManualLibraryDidChange = "qvCoachManualLibraryDidChange";

// A refused manual, with the text the user sees as what().
class CoachManualLibraryError : public std::runtime_error {
public:
    enum class Kind { appNotFound, noHelpBook, unsupportedFormat, emptyFile, tooLarge };
    static CoachManualLibraryError appNotFound(std::string_view name);
    static CoachManualLibraryError noHelpBook(std::string_view displayName);
    static CoachManualLibraryError unsupportedFormat(std::string_view format);
    static CoachManualLibraryError emptyFile();
    static CoachManualLibraryError tooLarge();
    Kind kind() const { return kind_; }

private:
    CoachManualLibraryError(Kind kind, const std::string& description)
        : std::runtime_error(description), kind_(kind) {}
    Kind kind_;
};

// The reference manuals the user gave the coach: one text copy per manual in
// the library folder, listed in "manifest.json". Main thread only; the
// operations run synchronously.
class CoachManualLibrary {
public:
    struct Package {
        platform::Uuid id;
        std::string title;
        std::string sourceLabel;
        std::string storedFileName;  // "<upper-case UUID>.txt", nothing else is accepted
        platform::TimePoint addedAt;
        bool operator==(const Package&) const = default;
    };

    // Manuals larger than this are refused.
    static constexpr std::uintmax_t maximumManualBytes = 2 * 1024 * 1024;

    // `libraryDirectory` is AppPaths::coachManualsFolder(); it is
    // made (0700) and its manifest read here. `applications` finds the
    // applications whose help books addManualForApplication imports.
    CoachManualLibrary(std::filesystem::path libraryDirectory,
                       platform::NotificationCenter& notifications, const platform::Clock& clock,
                       const platform::ApplicationCatalog& applications);

    const std::vector<Package>& packages() const { return packages_; }
    std::vector<Package> activePackages() const { return packages_; }
    const std::filesystem::path& libraryDirectory() const { return libraryDirectory_; }
    std::filesystem::path manifestURL() const { return libraryDirectory_ / "manifest.json"; }

    // Copies the file's text in as a new manual. Throws CoachManualLibraryError,
    // or std::system_error when the copy cannot be written.
    void addManual(const std::filesystem::path& from,
                   const std::optional<std::string>& title = std::nullopt,
                   const std::optional<std::string>& sourceLabel = std::nullopt);
    // Drops every entry with the package's id and deletes the copy it names.
    void remove(const Package& package);
    // Imports the help book of the application with that id, name or program.
    void addManualForApplication(std::string_view named);
    // `manual` followed by a block for each readable reference manual.
    std::string appendedToManual(const std::string& manual) const;

    // Whether a name is one the library writes ("<UUID>.txt", upper case).
    static bool isStoredFileName(std::string_view name);

private:
    void loadManifest();
    void saveManifest() const;

    std::filesystem::path libraryDirectory_;
    platform::NotificationCenter& notifications_;
    const platform::Clock& clock_;
    const platform::ApplicationCatalog& applications_;
    std::vector<Package> packages_;
};

void to_json(nlohmann::json& json, const CoachManualLibrary::Package& package);
// Every key is required with its exact type; a bad stored file name throws.
void from_json(const nlohmann::json& json, CoachManualLibrary::Package& package);

// The packages of a manifest's text: nothing when it is not a list of
// complete entries; entries whose stored file name the library would never
// write are left out.
std::optional<std::vector<CoachManualLibrary::Package>> decodeManualManifest(std::string_view text);

}  // namespace qivra
