#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Environment.h"
#include "platform/linux/DesktopEntries.h"

class QFileSystemWatcher;

namespace qivra::platform {

// The installed desktop entries, read once and read again only after one of
// their folders changed. Queries may come from any thread; changes are seen
// through the Qt loop of the thread that made the catalog (without one, the
// entries are read afresh at every query).
class DesktopEntryCatalog {
public:
    explicit DesktopEntryCatalog(Environment environment);
    ~DesktopEntryCatalog();
    DesktopEntryCatalog(const DesktopEntryCatalog&) = delete;
    DesktopEntryCatalog& operator=(const DesktopEntryCatalog&) = delete;

    std::shared_ptr<const std::vector<DesktopEntry>> entries();

private:
    // Watches the folders that exist now with their subfolders, and the
    // nearest existing parent (alone) of one that does not yet.
    void watchFolders();

    const Environment environment_;
    std::unique_ptr<QFileSystemWatcher> watcher_;
    std::atomic<bool> stale_{true};
    std::mutex mutex_;
    std::shared_ptr<const std::vector<DesktopEntry>> entries_;
};

}  // namespace qivra::platform
