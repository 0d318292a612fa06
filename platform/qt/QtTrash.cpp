#include "platform/qt/QtTrash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace qivra::platform {

namespace {

namespace fs = std::filesystem;

// A folder of ours that is no link.
bool isOwnFolder(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// The mount points of a mount table ("/proc/self/mounts"), octal escapes
// ("\040" for a blank) decoded.
std::vector<fs::path> mountPoints(const fs::path& table) {
    std::vector<fs::path> points;
    std::ifstream file(table);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string device, point;
        if (!(fields >> device >> point)) continue;
        std::string decoded;
        for (std::size_t i = 0; i < point.size(); ++i) {
            if (point[i] == '\\' && i + 3 < point.size()) {
                const std::string digits = point.substr(i + 1, 3);
                if (digits.find_first_not_of("01234567") == std::string::npos) {
                    decoded += static_cast<char>(std::stoi(digits, nullptr, 8));
                    i += 3;
                    continue;
                }
            }
            decoded += point[i];
        }
        points.emplace_back(decoded);
    }
    return points;
}

// This user's trash folders: the home trash, then those of the volumes.
std::vector<fs::path> trashFolders(const fs::path& dataHome, const fs::path& mountTable) {
    std::vector<fs::path> folders{dataHome / "Trash"};
    const std::string uid = std::to_string(::getuid());
    for (const fs::path& top : mountPoints(mountTable)) {
        struct stat shared {};
        // The shared ".Trash" counts only as a sticky folder that is no link.
        if (::lstat((top / ".Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
            (shared.st_mode & S_ISVTX) != 0)
            folders.push_back(top / ".Trash" / uid);
        folders.push_back(top / (".Trash-" + uid));
    }
    return folders;
}

}  // namespace

SeamStatus QtTrash::status() const {
    return {true, true, {}};
}

std::optional<std::string> QtTrash::moveToTrash(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (file.moveToTrash()) return std::nullopt;
    const QString reason = file.errorString();
    return reason.isEmpty() ? "The item could not be moved to the trash." : reason.toStdString();
}

std::optional<std::string> QtTrash::empty() {
    std::optional<std::string> failure;
    for (const fs::path& trash : trashFolders(dataHome_, mountTable_)) {
        if (!isOwnFolder(trash)) continue;
        for (const char* part : {"files", "info", "expunged"}) {
            const fs::path folder = trash / part;
            if (!isOwnFolder(folder)) continue;
            std::error_code error;
            std::vector<fs::path> items;
            for (fs::directory_iterator item(folder, error), end; !error && item != end;
                 item.increment(error))
                items.push_back(item->path());
            for (const fs::path& item : items) {
                std::error_code removal;
                fs::remove_all(item, removal);  // a link goes, never what it points to
                if (removal && !failure)
                    failure = "Could not delete " + item.string() + ": " + removal.message();
            }
        }
        std::error_code ignored;
        fs::remove(trash / "directorysizes", ignored);
    }
    return failure;
}

}  // namespace qivra::platform
