#include "platform/paths/EarlierFolders.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/KeepAside.h"
#include "platform/files/PrivateFolder.h"
#include "platform/log/SystemLog.h"

namespace qivra::platform {

namespace fs = std::filesystem;

namespace {

// One earlier folder (or the entries of it whose names start with
// `namePrefix`) and where its contents live now.
struct EarlierFolder {
    fs::path root;  // the XDG root it lies under; emptied folders are removed up to it
    fs::path relative;
    fs::path destination;
    std::string namePrefix;
};

// Earlier subfolders come before the folder holding them.
std::vector<EarlierFolder> earlierFolders(const AppPaths& paths) {
    const fs::path& data = paths.dataHome();
    return {
        {data, "Qivra2", paths.localDataFolder(), {}},
        {data, "QivraPro", paths.supportFolder(), {}},
        {data, "Qivra", paths.channelFolder(), "ChannelStore."},
        {data, "Qivra Pro/Skills", paths.skillsFolder(), {}},
        {data, "Qivra Pro/CoachManuals", paths.coachManualsFolder(), {}},
        {data, "Qivra Pro", paths.speechSupportFolder(), {}},
        {data, "Halvane/Tovira", paths.coachCacheFolder(), "qivra-manual-cache"},
        {data, "Halvane/Tovira", paths.coachFolder(), {}},
        {paths.stateHome(), "QivraPro", paths.logFolder(), {}},
        {paths.configHome(), "QivraPro", paths.settingsFolder(), {}},
    };
}

[[noreturn]] void fail(int error, const fs::path& from, const fs::path& to) {
    throw std::system_error(error, std::generic_category(),
                            "Cannot move " + from.string() + " to " + to.string());
}

// Renames `from` to `to` unless `to` exists; false when it does. Across file
// systems it copies, then removes the source.
bool moveUnlessTaken(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    const int error = errno;
    if (error == EEXIST) return false;
    if (error == EXDEV) {
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(to, ignored))) return false;
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::remove_all(from);
        return true;
    }
    // File systems without RENAME_NOREPLACE.
    if (error == EINVAL) {
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(to, ignored))) return false;
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
    }
    fail(errno, from, to);
}

bool sameContent(const fs::path& first, const fs::path& second) {
    if (!fs::is_regular_file(fs::symlink_status(first)) ||
        !fs::is_regular_file(fs::symlink_status(second)) ||
        fs::file_size(first) != fs::file_size(second))
        return false;
    std::ifstream a(first, std::ios::binary), b(second, std::ios::binary);
    std::vector<char> left(1 << 16), right(1 << 16);
    while (a && b) {
        a.read(left.data(), static_cast<std::streamsize>(left.size()));
        b.read(right.data(), static_cast<std::streamsize>(right.size()));
        if (a.gcount() != b.gcount() ||
            !std::equal(left.begin(), left.begin() + a.gcount(), right.begin()))
            return false;
    }
    return !a.bad() && !b.bad();
}

// Both places hold `name`: the newer copy keeps it, the older is kept aside.
void keepBoth(const fs::path& from, const fs::path& to, TimePoint now) {
    if (sameContent(from, to)) {
        fs::remove(from);
        return;
    }
    if (fs::last_write_time(from) > fs::last_write_time(to)) {
        const fs::path aside = keepAside(to, now, "older");
        if (!moveUnlessTaken(from, to)) fail(EEXIST, from, to);
        systemLog("Kept " + aside.string() + " beside the newer copy from an earlier build",
                  LogPriority::Notice);
        return;
    }
    const fs::path aside = keepAside(from, now, "older");
    const fs::path target = to.parent_path() / aside.filename();
    if (!moveUnlessTaken(aside, target)) fail(EEXIST, aside, target);
    systemLog("Kept " + target.string() + " from an earlier build beside the newer " +
                  to.filename().string(),
              LogPriority::Notice);
}

// Sockets and the old lock are made anew by the running program.
bool madeAnewEachRun(const fs::path& entry, fs::file_status status) {
    return fs::is_socket(status) || entry.filename() == AppPaths::instanceLockName;
}

void logFailure(const fs::path& entry, const std::exception& error) {
    systemLog("Could not move " + entry.string() + " of an earlier build (" + error.what() +
              "); it stays and is tried again at the next start");
}

// Folders are merged entry by entry, so that what the running program makes
// anew is dropped wherever it lies.
void moveEntry(const fs::path& from, const fs::path& to, TimePoint now) {
    const fs::file_status status = fs::symlink_status(from);
    if (madeAnewEachRun(from, status)) {
        fs::remove(from);
        return;
    }
    const fs::path folder = fs::is_directory(status) ? to : to.parent_path();
    if (const auto error = createPrivateFolders(folder))
        throw std::system_error(error, "Cannot create " + folder.string());
    if (fs::is_directory(status) && fs::is_directory(fs::symlink_status(to))) {
        for (const auto& entry : fs::directory_iterator(from)) {
            try {
                moveEntry(entry.path(), to / entry.path().filename(), now);
            } catch (const std::exception& error) {
                logFailure(entry.path(), error);
            }
        }
        std::error_code notEmpty;
        fs::remove(from, notEmpty);
        return;
    }
    if (!moveUnlessTaken(from, to)) keepBoth(from, to, now);
}

void moveFolder(const EarlierFolder& earlier, TimePoint now) {
    const fs::path from = earlier.root / earlier.relative;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(from, error))) return;
    bool moved = false;
    try {
        if (earlier.namePrefix.empty()) {
            const bool holdsAnything = !fs::is_empty(from);
            moveEntry(from, earlier.destination, now);
            moved = holdsAnything;
        } else {
            for (const auto& entry : fs::directory_iterator(from)) {
                if (!entry.path().filename().string().starts_with(earlier.namePrefix)) continue;
                moveEntry(entry.path(), earlier.destination / entry.path().filename(), now);
                moved = true;
            }
        }
    } catch (const std::exception& failure) {
        logFailure(from, failure);
    }
    if (moved)
        systemLog("Moved the files of an earlier build from " + from.string() + " to " +
                      earlier.destination.string(),
                  LogPriority::Notice);
    // The emptied folder and the emptied folders above it, up to the root.
    for (fs::path folder = from; folder != earlier.root; folder = folder.parent_path()) {
        fs::remove(folder, error);
        if (error) break;
    }
}

}  // namespace

void moveEarlierFolders(const AppPaths& paths, TimePoint now) {
    for (const auto& earlier : earlierFolders(paths))
        moveFolder(earlier, now);
}

}  // namespace qivra::platform
