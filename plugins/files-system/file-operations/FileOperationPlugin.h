#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/process/ProcessRunner.h"
#include "platform/time/Clock.h"
#include "platform/trash/Trash.h"
#include "plugins/files-system/file-operations/ZipExtraction.h"

namespace qivra::plugins {

// "FileOperationAction": copies, moves, renames, trashes, creates folders,
// compresses to and expands from zip archives, makes symbolic links and
// describes files. Paths are taken from the home folder when they are
// relative ("~" expanded), never from this process's working folder. An
// operation never clears a target that is, holds or lies inside its source,
// and replaces an existing target only once the new item is complete.
// Archives are made with /usr/bin/zip (an argument vector) and expanded
// with libarchive after every entry was checked. Every call works on its
// calling thread and blocks it until done; any thread.
class FileOperationPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "FileOperationAction";
    static constexpr const char* zipTool = "/usr/bin/zip";

    FileOperationPlugin(platform::Trash& trash, platform::Clipboard& clipboard,
                        const platform::ProcessRunner& processes, std::filesystem::path home,
                        files::ExtractionLimits limits = {});

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    // The operation code 0-8 (0 copy … 8 info) of a stored command.
    static std::int64_t resolvedActionType(const AnyCodableMap& data);
    // The canonical name of a code; "copy" for every code outside 1-8.
    static std::string subAction(std::int64_t code);
    static std::string sourcePath(const AnyCodableMap& data);
    static std::string destinationPath(const AnyCodableMap& data);
    static std::string newName(const AnyCodableMap& data);
    static std::string directoryPath(const AnyCodableMap& data);
    // `path` with "~" expanded, and taken from the home folder when relative;
    // the empty path stays empty.
    std::string expandPath(const std::string& path) const;
    // Where a copy or move of `source` to `destination` lands: inside the
    // destination when it ends in "/" or is a folder, else the destination.
    std::optional<std::string> resolvedTransferDestination(const std::string& source,
                                                           const std::string& destination) const;
    PluginResult copyItem(const std::string& source, const std::string& destination) const;
    PluginResult moveItem(const std::string& source, const std::string& destination) const;

    // The information text: path, size, modification date ("unknown" when
    // there is none).
    static std::string infoText(const std::string& path, std::uint64_t size,
                                std::optional<platform::TimePoint> modified);
    // A byte count as the file managers show it: "Zero KB", "1 byte",
    // "532 bytes", "2 KB", "1.5 MB", "1.23 GB" (powers of 1000).
    static std::string byteCountText(std::uint64_t bytes);

private:
    PluginResult transfer(const std::string& source, const std::string& destination,
                          bool move) const;
    PluginResult rename(const std::string& source, const std::string& name) const;
    PluginResult trash(const std::string& source) const;
    PluginResult createFolder(const std::string& path) const;
    PluginResult compress(const std::string& source, const std::string& destination,
                          const std::stop_token& stop) const;
    PluginResult decompress(const std::string& archive, const std::string& destination,
                            const std::stop_token& stop) const;
    PluginResult symlink(const std::string& target, const std::string& link) const;
    PluginResult info(const std::string& source) const;

    platform::Trash& trash_;
    platform::Clipboard& clipboard_;
    const platform::ProcessRunner& processes_;
    std::filesystem::path home_;
    files::ExtractionLimits limits_;
};

}  // namespace qivra::plugins
