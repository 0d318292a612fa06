#include "platform/linux/DesktopEntryCatalog.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QThread>

namespace qivra::platform {

namespace fs = std::filesystem;

DesktopEntryCatalog::DesktopEntryCatalog(Environment environment)
    : environment_(std::move(environment)) {
    // Only a thread with Qt's loop hears the watcher.
    if (!QCoreApplication::instance() || QThread::currentThread() != qApp->thread()) return;
    watcher_ = std::make_unique<QFileSystemWatcher>();
    const auto changed = [this] {
        stale_ = true;
        // A folder made since (a new subfolder, the user's own folder) is watched too.
        watchFolders();
    };
    QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, changed);
    watchFolders();
}

DesktopEntryCatalog::~DesktopEntryCatalog() = default;

void DesktopEntryCatalog::watchFolders() {
    QStringList wanted;
    for (fs::path folder : applicationFolders(environment_)) {
        std::error_code error;
        // A folder not made yet: its nearest parent tells when it appears.
        // That folder alone, never what lies below it (a missing
        // ~/.local/share/applications would otherwise have every folder of
        // the home watched, and walked at each change).
        const bool exists = fs::is_directory(folder, error);
        while (!fs::is_directory(folder, error) && folder.has_relative_path())
            folder = folder.parent_path();
        wanted << QString::fromStdString(folder.string());
        if (!exists) continue;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            if (it->is_directory(error)) wanted << QString::fromStdString(it->path().string());
    }
    const QStringList watched = watcher_->directories();
    QStringList added;
    for (const QString& folder : wanted)
        if (!watched.contains(folder) && !added.contains(folder)) added << folder;
    if (!added.isEmpty()) watcher_->addPaths(added);
}

std::shared_ptr<const std::vector<DesktopEntry>> DesktopEntryCatalog::entries() {
    std::lock_guard lock(mutex_);
    if (!watcher_ || stale_.exchange(false) || !entries_)
        entries_ = std::make_shared<const std::vector<DesktopEntry>>(
            installedDesktopEntries(environment_));
    return entries_;
}

}  // namespace qivra::platform
