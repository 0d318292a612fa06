#include "platform/linux/XdgAutostartLoginItems.h"

#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedRead.h"
#include "platform/files/PrivateFolder.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/paths/AppPaths.h"

namespace qivra::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view programMark = "@QIVRA_PRO@";

}  // namespace

XdgAutostartLoginItems::XdgAutostartLoginItems(fs::path autostartFolder, std::string entryTemplate,
                                               fs::path program)
    : folder_(std::move(autostartFolder)),
      template_(std::move(entryTemplate)),
      program_(std::move(program)) {}

fs::path XdgAutostartLoginItems::autostartFolder(const AppPaths& paths) {
    return paths.configHome() / "autostart";
}

LoginItemStatus XdgAutostartLoginItems::status() const {
    const auto read = readFileUpTo(entryFile(), maxDesktopEntryBytes);
    if (!read.ok()) return LoginItemStatus::notRegistered;
    const auto entry = parseDesktopEntry(read.bytes, "qivra-pro", entryFile());
    return entry && entry->autostartEnabled ? LoginItemStatus::enabled
                                            : LoginItemStatus::notRegistered;
}

std::optional<std::string> XdgAutostartLoginItems::registerItem() {
    const auto word = program_.is_absolute() ? execWord(program_.string()) : std::nullopt;
    if (!word)
        return "the program's path " + program_.string() + " cannot be written as its Exec line";
    std::string text = template_;
    for (auto at = text.find(programMark); at != std::string::npos;
         at = text.find(programMark, at + word->size())) {
        text.replace(at, programMark.size(), *word);
    }
    if (const auto error = createPrivateFolders(folder_))
        return folder_.string() + ": " + error.message();
    try {
        writeFileAtomically(entryFile(), text, 0600);
    } catch (const std::system_error& error) {
        return error.what();
    }
    return std::nullopt;
}

std::optional<std::string> XdgAutostartLoginItems::unregisterItem() {
    std::error_code error;
    fs::remove(entryFile(), error);
    if (error) return entryFile().string() + ": " + error.message();
    return std::nullopt;
}

}  // namespace qivra::platform
