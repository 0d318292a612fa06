#include "plugins/files-system/file-operations/FileOperationPlugin.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/paths/Tilde.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "platform/time/LocalCalendar.h"
#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/files-system/file-operations/ItemPlacement.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace fs = std::filesystem;

namespace {

enum Code : std::int64_t {
    copyCode,
    moveCode,
    renameCode,
    deleteCode,
    createDirectoryCode,
    compressCode,
    decompressCode,
    symlinkCode,
    infoCode
};

constexpr std::array<std::pair<std::string_view, std::int64_t>, 18> operationNames{{
    {"copy", copyCode},
    {"move", moveCode},
    {"rename", renameCode},
    {"delete", deleteCode},
    {"trash", deleteCode},
    {"createdirectory", createDirectoryCode},
    {"mkdir", createDirectoryCode},
    {"directory", createDirectoryCode},
    {"compress", compressCode},
    {"zip", compressCode},
    {"decompress", decompressCode},
    {"unzip", decompressCode},
    {"symlink", symlinkCode},
    {"symlinkcreate", symlinkCode},
    {"createsymlink", symlinkCode},
    {"info", infoCode},
    {"getinfo", infoCode},
    {"fileinfo", infoCode},
}};

std::optional<std::int64_t> namedCode(const AnyCodableMap& data, std::string_view key) {
    const auto text = stringParameter(data, key);
    if (!text) return std::nullopt;
    const std::string name = platform::lowercased(platform::trimmedWhitespace(*text));
    for (const auto& [accepted, code] : operationNames)
        if (accepted == name) return code;
    return std::nullopt;
}

bool exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

bool existsAsItem(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

std::string notFound(const std::string& path) {
    return "“" + path + "” was not found.";
}

// The item a path names, without a trailing separator ("P/Folder/" is "P/Folder").
fs::path itemPath(const std::string& path) {
    fs::path item = fs::path(path).lexically_normal();
    if (!item.has_filename() && item != item.root_path()) item = item.parent_path();
    return item;
}

std::string toolFailureText(const platform::ProcessResult& result) {
    return platform::trimmedWhitespace(result.errorOutput.empty() ? result.output
                                                                  : result.errorOutput);
}

constexpr const char* sameItemText = "source and destination are the same.";

}  // namespace

FileOperationPlugin::FileOperationPlugin(platform::Trash& trash, platform::Clipboard& clipboard,
                                         const platform::ProcessRunner& processes,
                                         std::filesystem::path home, files::ExtractionLimits limits)
    : trash_(trash),
      clipboard_(clipboard),
      processes_(processes),
      home_(std::move(home)),
      limits_(limits) {}

std::int64_t FileOperationPlugin::resolvedActionType(const AnyCodableMap& data) {
    if (const auto code = namedCode(data, "subAction")) return *code;
    if (const auto code = namedCode(data, "operation")) return *code;
    const auto number = firstInteger(data, {"actionType", "Action"});
    if (number && *number >= copyCode && *number <= infoCode) return *number;
    return copyCode;
}

std::string FileOperationPlugin::subAction(std::int64_t code) {
    static constexpr std::array<const char*, 9> names{
        "copy",     "move",       "rename",  "delete", "createDirectory",
        "compress", "decompress", "symlink", "info"};
    return code >= copyCode && code <= infoCode ? names[static_cast<std::size_t>(code)] : "copy";
}

std::string FileOperationPlugin::sourcePath(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"source", "sourcePath", "Source"});
}

std::string FileOperationPlugin::destinationPath(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"destination", "destPath", "dest", "Destination"});
}

std::string FileOperationPlugin::newName(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"newName", "name", "Name"});
}

std::string FileOperationPlugin::directoryPath(const AnyCodableMap& data) {
    std::string path = destinationPath(data);
    if (path.empty()) path = sourcePath(data);
    if (path.empty()) path = firstNonEmptyString(data, {"path", "folderPath"});
    return path;
}

std::string FileOperationPlugin::expandPath(const std::string& path) const {
    if (path.empty()) return path;
    std::string expanded = platform::expandingTilde(path, home_);
    if (!expanded.empty() && expanded.front() != '/') expanded = (home_ / expanded).string();
    return expanded;
}

std::optional<std::string> FileOperationPlugin::resolvedTransferDestination(
    const std::string& source, const std::string& destination) const {
    if (source.empty() || destination.empty()) return std::nullopt;
    const std::string expanded = expandPath(destination);
    const std::string name = itemPath(source).filename().string();
    if (expanded.ends_with('/')) return expanded + name;
    std::error_code error;
    if (fs::is_directory(expanded, error)) return expanded + "/" + name;
    return expanded;
}

std::optional<std::string> FileOperationPlugin::validate(const AnyCodableMap& data) const {
    const std::int64_t code = resolvedActionType(data);
    const std::string source = expandPath(sourcePath(data));
    const std::string destination = expandPath(destinationPath(data));
    auto sourceMustExist = [&]() -> std::optional<std::string> {
        if (!exists(source)) return notFound(source);
        return std::nullopt;
    };
    switch (code) {
        case copyCode:
        case moveCode:
            if (source.empty() || destination.empty())
                return code == copyCode ? "Copy needs a source and a destination."
                                        : "Move needs a source and a destination.";
            return sourceMustExist();
        case renameCode: {
            if (source.empty()) return "Rename needs a source path.";
            const std::string name = newName(data);
            if (name.empty()) return "Rename needs a new name.";
            if (name.find('/') != std::string::npos)
                return "New name cannot contain a slash. Use Move to put the file in another "
                       "folder.";
            return sourceMustExist();
        }
        case deleteCode:
            if (source.empty()) return "Delete needs a source path.";
            return sourceMustExist();
        case createDirectoryCode:
            if (directoryPath(data).empty()) return "Create Directory needs a folder path.";
            return std::nullopt;
        case compressCode:
            if (source.empty()) return "Compress needs a source path.";
            return sourceMustExist();
        case decompressCode:
            if (source.empty()) return "Decompress needs a zip file path.";
            return sourceMustExist();
        case symlinkCode:
            if (source.empty() || destination.empty())
                return "Create Symlink needs the original path and the link path.";
            return sourceMustExist();
        default:
            if (source.empty()) return "Get File Info needs a source path.";
            return sourceMustExist();
    }
}

PluginResult FileOperationPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const std::string source = expandPath(sourcePath(data));
    const std::string destination = expandPath(destinationPath(data));
    switch (resolvedActionType(data)) {
        case copyCode:
            return transfer(source, destination, false);
        case moveCode:
            return transfer(source, destination, true);
        case renameCode:
            return rename(source, newName(data));
        case deleteCode:
            return trash(source);
        case createDirectoryCode:
            return createFolder(directoryPath(data));
        case compressCode:
            return compress(source, destination, stop);
        case decompressCode:
            return decompress(source, destination, stop);
        case symlinkCode:
            return symlink(source, destination);
        default:
            return info(source);
    }
}

PluginResult FileOperationPlugin::copyItem(const std::string& source,
                                           const std::string& destination) const {
    return transfer(source, destination, false);
}

PluginResult FileOperationPlugin::moveItem(const std::string& source,
                                           const std::string& destination) const {
    return transfer(source, destination, true);
}

PluginResult FileOperationPlugin::transfer(const std::string& source,
                                           const std::string& destination, bool move) const {
    const std::string verb = move ? "Move" : "Copy";
    if (source.empty() || destination.empty())
        return PluginResult::failure(verb + " needs a source and a destination.");
    if (!exists(source)) return PluginResult::failure(verb + " failed: " + notFound(source));
    const std::string target = *resolvedTransferDestination(source, destination);
    std::error_code error;
    const bool sourceIsFolder = fs::is_directory(fs::symlink_status(source, error));
    if (files::sameItem(source, target) || files::clearingRemoves(target, source) ||
        (sourceIsFolder && files::liesInside(target, source)))
        return PluginResult::failure(verb + " failed: " + sameItemText);
    const fs::path from = itemPath(source);
    const auto failure = files::replaceItem(target, [&](const fs::path& made) {
        std::error_code error;
        if (move) {
            fs::rename(from, made, error);
            if (error != std::errc::cross_device_link)
                return error ? std::optional(error.message()) : std::nullopt;
            error.clear();
        }
        fs::copy(from, made, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        if (!error && move) fs::remove_all(from, error);
        return error ? std::optional(error.message()) : std::nullopt;
    });
    if (failure) return PluginResult::failure(verb + " failed: " + *failure);
    return PluginResult::successWithOutput((move ? "Moved to " : "Copied to ") + target + ".");
}

PluginResult FileOperationPlugin::rename(const std::string& source,
                                         const std::string& rawName) const {
    if (source.empty()) return PluginResult::failure("Rename needs a source path.");
    const std::string name = platform::trimmedWhitespace(rawName);
    if (name.empty()) return PluginResult::failure("Rename needs a new name.");
    if (name.find('/') != std::string::npos)
        return PluginResult::failure(
            "New name cannot contain a slash. Use Move to put the file in another folder.");
    if (!existsAsItem(source)) return PluginResult::failure("Rename failed: " + notFound(source));
    const fs::path from = itemPath(source);
    const fs::path target = from.parent_path() / name;
    if (files::sameItem(from, target) || files::clearingRemoves(target, from))
        return PluginResult::failure(std::string("Rename failed: ") + sameItemText);
    const auto failure = files::replaceItem(target, [&](const fs::path& made) {
        std::error_code error;
        fs::rename(from, made, error);
        return error ? std::optional(error.message()) : std::nullopt;
    });
    if (failure) return PluginResult::failure("Rename failed: " + *failure);
    return PluginResult::successWithOutput("Renamed to " + name + ".");
}

PluginResult FileOperationPlugin::trash(const std::string& source) const {
    if (source.empty()) return PluginResult::failure("Delete needs a source path.");
    if (!existsAsItem(source)) return PluginResult::failure("Delete failed: " + notFound(source));
    const fs::path item = itemPath(source);
    if (auto failure = trash_.moveToTrash(item.string()))
        return PluginResult::failure("Delete failed: " + *failure);
    return PluginResult::successWithOutput("Moved “" + item.filename().string() +
                                           "” to the Trash.");
}

PluginResult FileOperationPlugin::createFolder(const std::string& rawPath) const {
    const std::string path = expandPath(rawPath);
    if (platform::trimmedWhitespace(path).empty())
        return PluginResult::failure("Create Directory needs a folder path.");
    std::error_code error;
    fs::create_directories(path, error);
    if (!error && !fs::is_directory(path, error))
        error = std::make_error_code(std::errc::file_exists);
    if (error) return PluginResult::failure("Create directory failed: " + error.message());
    return PluginResult::successWithOutput("Created the folder " + path + ".");
}

PluginResult FileOperationPlugin::compress(const std::string& source,
                                           const std::string& destination,
                                           const std::stop_token& stop) const {
    if (source.empty()) return PluginResult::failure("Compress needs a source path.");
    if (!exists(source)) return PluginResult::failure("Compress failed: " + notFound(source));
    const fs::path item = itemPath(source);
    const std::string name = item.filename().string();
    std::string archive;
    std::error_code error;
    if (destination.empty()) {
        archive = item.string() + ".zip";
    } else if (destination.ends_with('/')) {
        archive = destination + name + ".zip";
    } else if (fs::is_directory(destination, error)) {
        archive = destination + "/" + name + ".zip";
    } else if (platform::lowercased(fs::path(destination).extension().string()) == ".zip") {
        archive = destination;
    } else {
        archive = destination + ".zip";
    }
    if (files::sameItem(archive, item) || files::clearingRemoves(archive, item))
        return PluginResult::failure(std::string("Compression failed: ") + sameItemText);
    const auto failure = files::replaceItem(archive, [&](const fs::path& made) {
        platform::ProcessRequest request{{zipTool, "-r", "-q", made.string(), "./" + name},
                                         std::nullopt};
        request.workingDirectory = item.parent_path().string();
        try {
            const auto result = processes_.run(request, stop);
            if (result.exitStatus == 0) return std::optional<std::string>();
            return std::optional(toolFailureText(result));
        } catch (const std::system_error& launch) {
            return std::optional<std::string>(launch.what());
        }
    });
    if (failure) return PluginResult::failure("Compression failed: " + *failure);
    return PluginResult::successWithOutput("Compressed to " + archive + ".");
}

PluginResult FileOperationPlugin::decompress(const std::string& archive,
                                             const std::string& destination,
                                             const std::stop_token& stop) const {
    if (archive.empty()) return PluginResult::failure("Decompress needs a zip file path.");
    if (!exists(archive)) return PluginResult::failure("Decompress failed: " + notFound(archive));
    const std::string folder =
        destination.empty() ? itemPath(archive).parent_path().string() : destination;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return PluginResult::failure("Decompress failed: " + error.message());
    const auto outcome = files::extractZipArchive(archive, folder, limits_, stop);
    using Kind = files::ExtractionOutcome::Kind;
    switch (outcome.kind) {
        case Kind::done:
            return PluginResult::successWithOutput("Decompressed into " + folder + ".");
        case Kind::unreadable:
            return PluginResult::failure(platform::trimmedWhitespace(
                "Decompression failed: could not read archive. " + outcome.detail));
        case Kind::unsafe:
            return PluginResult::failure("Decompression blocked: unsafe path in archive (" +
                                         outcome.detail + ")");
        case Kind::stopped:
            return PluginResult::stopped();
        case Kind::failed:
            break;
    }
    return PluginResult::failure(
        platform::trimmedWhitespace("Decompression failed: " + outcome.detail));
}

PluginResult FileOperationPlugin::symlink(const std::string& target,
                                          const std::string& link) const {
    if (target.empty() || link.empty())
        return PluginResult::failure("Create Symlink needs the original path and the link path.");
    if (!exists(target)) return PluginResult::failure("Symlink failed: " + notFound(target));
    if (files::sameItem(link, target) || files::clearingRemoves(link, target))
        return PluginResult::failure(std::string("Symlink failed: ") + sameItemText);
    const auto failure = files::replaceItem(itemPath(link), [&](const fs::path& made) {
        std::error_code error;
        fs::create_symlink(target, made, error);
        return error ? std::optional(error.message()) : std::nullopt;
    });
    if (failure) return PluginResult::failure("Symlink failed: " + *failure);
    return PluginResult::successWithOutput("Created a symlink at " + link + ".");
}

PluginResult FileOperationPlugin::info(const std::string& source) const {
    if (source.empty()) return PluginResult::failure("Get File Info needs a source path.");
    struct stat status {};
    if (::lstat(source.c_str(), &status) != 0)
        return PluginResult::failure(std::string("Failed to get file info: ") +
                                     std::strerror(errno));
    const platform::TimePoint modified{std::chrono::duration_cast<platform::TimePoint::duration>(
        std::chrono::seconds(status.st_mtim.tv_sec) +
        std::chrono::nanoseconds(status.st_mtim.tv_nsec))};
    const std::string text =
        infoText(source, static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0)), modified);
    clipboard_.setText(text);
    return PluginResult::successWithOutput(text);
}

std::string FileOperationPlugin::infoText(const std::string& path, std::uint64_t size,
                                          std::optional<platform::TimePoint> modified) {
    return path + "\nSize: " + byteCountText(size) + "\nModified: " +
           (modified ? platform::LocalCalendar::format(platform::DateStyle::mediumStyle,
                                                       platform::DateStyle::shortStyle, *modified)
                     : std::string("unknown"));
}

std::string FileOperationPlugin::byteCountText(std::uint64_t bytes) {
    if (bytes == 0) return "Zero KB";
    if (bytes == 1) return "1 byte";
    if (bytes < 1000) return std::to_string(bytes) + " bytes";
    static constexpr std::array<std::pair<const char*, int>, 5> units{
        {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}}};
    double value = static_cast<double>(bytes) / 1000.0;
    std::size_t unit = 0;
    while (unit + 1 < units.size() && std::round(value) >= 1000.0) {
        value /= 1000.0;
        ++unit;
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.*f", units[unit].second, value);
    std::string number(text.data());
    if (number.find('.') != std::string::npos) {
        while (number.ends_with('0'))
            number.pop_back();
        if (number.ends_with('.')) number.pop_back();
    }
    return number + " " + units[unit].first;
}

}  // namespace qivra::plugins
