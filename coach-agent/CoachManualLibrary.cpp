#include "coach-agent/CoachManualLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "coach-agent/HelpBookText.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedRead.h"
#include "platform/files/PrivateFolder.h"
#include "platform/files/TemporaryFolder.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"
#include "platform/time/ReferenceDate.h"

namespace qivra {

namespace fs = std::filesystem;

namespace {

// A manifest larger than this is not read.
constexpr std::size_t maximumManifestBytes = 4 * 1024 * 1024;

// Removes a private temporary folder and all it holds when it goes.
class ScratchFolder {
public:
    ScratchFolder() {
        auto pattern = (platform::temporaryFolder() / "qivra-help-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))  // made 0700
            throw std::system_error(errno, std::generic_category(), pattern);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The display name as one file-name component: separators and a leading
// dot cannot lead the file elsewhere.
std::string singleComponent(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '/' || c == '\0') c = '_';
    if (out.empty() || out.starts_with('.')) out.insert(0, "_");
    return out;
}

}  // namespace

CoachManualLibraryError CoachManualLibraryError::appNotFound(std::string_view name) {
    return {Kind::appNotFound,
            "Could not find an application named \u201C" + std::string(name) + "\u201D."};
}

CoachManualLibraryError CoachManualLibraryError::noHelpBook(std::string_view displayName) {
    return {Kind::noHelpBook, "\u201C" + std::string(displayName) +
                                  "\u201D does not include a built-in Help book Qivra can import. "
                                  "Add a Markdown or text manual file instead."};
}

CoachManualLibraryError CoachManualLibraryError::unsupportedFormat(std::string_view format) {
    return {Kind::unsupportedFormat, "Unsupported format \u201C" + std::string(format) +
                                         "\u201D. Use .md, .markdown, or .txt."};
}

CoachManualLibraryError CoachManualLibraryError::emptyFile() {
    return {Kind::emptyFile, "That file appears to be empty."};
}

CoachManualLibraryError CoachManualLibraryError::tooLarge() {
    return {Kind::tooLarge, "That file is too large to use as a manual (2 MB at most)."};
}

bool CoachManualLibrary::isStoredFileName(std::string_view name) {
    if (!name.ends_with(".txt")) return false;
    const auto stem = name.substr(0, name.size() - 4);
    const auto uuid = platform::Uuid::fromString(stem);
    return uuid && uuid->uuidString() == stem;
}

void to_json(nlohmann::json& json, const CoachManualLibrary::Package& package) {
    json = {{"id", package.id.uuidString()},
            {"title", package.title},
            {"sourceLabel", package.sourceLabel},
            {"storedFileName", package.storedFileName},
            {"addedAt", platform::secondsSinceReferenceDate(package.addedAt)}};
}

void from_json(const nlohmann::json& json, CoachManualLibrary::Package& package) {
    const auto& id = json.at("id").get_ref<const std::string&>();
    const auto uuid = platform::Uuid::fromString(id);
    if (!uuid) throw std::invalid_argument("Bad manual id");
    package.id = *uuid;
    package.title = json.at("title").get_ref<const std::string&>();
    package.sourceLabel = json.at("sourceLabel").get_ref<const std::string&>();
    package.storedFileName = json.at("storedFileName").get_ref<const std::string&>();
    const auto& addedAt = json.at("addedAt");
    if (!addedAt.is_number()) throw std::invalid_argument("Bad manual date");
    package.addedAt = platform::dateFromReferenceSeconds(addedAt.get<double>());
}

std::optional<std::vector<CoachManualLibrary::Package>> decodeManualManifest(
    std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) return std::nullopt;
    std::vector<CoachManualLibrary::Package> packages;
    try {
        for (const auto& item : json) {
            auto package = item.get<CoachManualLibrary::Package>();
            if (CoachManualLibrary::isStoredFileName(package.storedFileName))
                packages.push_back(std::move(package));
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return packages;
}

CoachManualLibrary::CoachManualLibrary(fs::path libraryDirectory,
                                       platform::NotificationCenter& notifications,
                                       const platform::Clock& clock,
                                       const platform::ApplicationCatalog& applications)
    : libraryDirectory_(std::move(libraryDirectory)),
      notifications_(notifications),
      clock_(clock),
      applications_(applications) {
    platform::createPrivateFolders(libraryDirectory_);
    loadManifest();
}

void CoachManualLibrary::loadManifest() {
    const auto read = platform::readFileUpTo(manifestURL(), maximumManifestBytes);
    if (!read.ok()) return;
    const auto decoded = decodeManualManifest(read.bytes);
    if (!decoded) return;
    for (const auto& package : *decoded) {
        std::error_code error;
        if (fs::is_regular_file(libraryDirectory_ / package.storedFileName, error))
            packages_.push_back(package);
    }
}

void CoachManualLibrary::saveManifest() const {
    try {
        platform::writeFileAtomically(manifestURL(), nlohmann::json(packages_).dump());
    } catch (const std::exception&) {
        // The list in memory stays right; the next save brings the file up to date.
    }
}

void CoachManualLibrary::addManual(const fs::path& from, const std::optional<std::string>& title,
                                   const std::optional<std::string>& sourceLabel) {
    const auto extension = from.has_extension() ? from.extension().string().substr(1) : "";
    if (platform::lowercased(extension) == "pdf")
        throw CoachManualLibraryError::unsupportedFormat(
            "PDF import is not supported yet. Export or save as plain text or Markdown.");
    const auto read = platform::readFileUpTo(from, maximumManualBytes);
    if (read.status == platform::BoundedRead::Status::tooLarge)
        throw CoachManualLibraryError::tooLarge();
    if (!read.ok() || read.bytes.empty() || !platform::isValidUtf8(read.bytes))
        throw CoachManualLibraryError::unsupportedFormat(extension);
    if (platform::trimmedWhitespace(read.bytes).empty()) throw CoachManualLibraryError::emptyFile();

    const auto storedFileName = platform::Uuid::random().uuidString() + ".txt";
    platform::writeFileAtomically(libraryDirectory_ / storedFileName, read.bytes);
    packages_.push_back({platform::Uuid::random(), title.value_or(from.stem().string()),
                         sourceLabel.value_or(from.filename().string()), storedFileName,
                         clock_.now()});
    saveManifest();
    notifications_.post(qvCoachManualLibraryDidChange);
}

void CoachManualLibrary::remove(const Package& package) {
    std::erase_if(packages_, [&package](const Package& p) { return p.id == package.id; });
    if (isStoredFileName(package.storedFileName)) {
        std::error_code ignored;
        fs::remove(libraryDirectory_ / package.storedFileName, ignored);
    }
    saveManifest();
    notifications_.post(qvCoachManualLibraryDidChange);
}

void CoachManualLibrary::addManualForApplication(std::string_view named) {
    const auto application = applications_.find(named);
    if (!application) throw CoachManualLibraryError::appNotFound(named);
    const auto& displayName = application->name;
    const auto text = HelpBookText::extract(application->helpFolders);
    if (!text) throw CoachManualLibraryError::noHelpBook(displayName);
    const ScratchFolder scratch;
    const auto file = scratch.path() / (singleComponent(displayName) + "-help.txt");
    platform::writeFileAtomically(file, *text);
    addManual(file, displayName + " Help", displayName);
}

std::string CoachManualLibrary::appendedToManual(const std::string& manual) const {
    // Every manual of a group is opened first, so the text is sized once from their sizes and
    // each is read straight into place: assembling ten large manuals through temporaries copied
    // the growing text over and over. Groups keep a long list from holding many descriptors.
    constexpr std::size_t filesOpenAtOnce = 32;
    std::string result;
    std::vector<platform::BoundedFile> files;
    for (std::size_t first = 0; first == 0 || first < packages_.size(); first += filesOpenAtOnce) {
        const std::size_t last = std::min(packages_.size(), first + filesOpenAtOnce);
        std::size_t size = result.size() + (first == 0 ? manual.size() : 0);
        files.clear();
        for (std::size_t index = first; index < last; ++index) {
            const Package& package = packages_[index];
            files.emplace_back(libraryDirectory_ / package.storedFileName, maximumManualBytes);
            if (files.back().status() == platform::BoundedRead::Status::ok)
                size += files.back().reportedSize() + 2 * package.title.size() +
                        package.sourceLabel.size() + 64;
        }
        result.reserve(size);
        if (first == 0) result += manual;
        for (std::size_t index = first; index < last; ++index) {
            const Package& package = packages_[index];
            const auto mark = result.size();
            result.append("\n\n--- REFERENCE MANUAL: ")
                .append(package.title)
                .append(" (")
                .append(package.sourceLabel)
                .append(") ---\n\n");
            const auto textStart = result.size();
            const auto status = files[index - first].appendTo(result);
            const std::string_view text = std::string_view(result).substr(textStart);
            if (status != platform::BoundedRead::Status::ok || text.empty() ||
                !platform::isValidUtf8(text)) {
                result.resize(mark);
                continue;
            }
            result.append("\n\n--- END REFERENCE: ").append(package.title).append(" ---");
        }
    }
    return result;
}

}  // namespace qivra
