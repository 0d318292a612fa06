#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/QVEngine.h"

namespace qivra::editor {

// The deletions made since the last save, undone newest first. It watches
// the engine's store: a change that removes records (a shortcut with the
// commands only it used, a command, a launcher, a context, a menu, a
// palette) or a shortcut's references (its launchers, its contexts) is one
// deletion. Undo puts back what that change removed, where it stood, and
// the records it changed unless they were edited since; whatever else
// changed after it stays. Main thread only.
class DeletionHistory {
public:
    explicit DeletionHistory(std::shared_ptr<QVEngine> engine);
    ~DeletionHistory();
    DeletionHistory(const DeletionHistory&) = delete;
    DeletionHistory& operator=(const DeletionHistory&) = delete;

    bool canUndo() const { return !deletions_.empty(); }
    // Undoes the newest deletion and saves; false when there is none.
    bool undo();
    // A save: what was deleted before it stays deleted.
    void clear();
    // Told whenever canUndo may have changed.
    std::function<void()> onChange;

private:
    struct Deletion {
        DataStore before;
        DataStore after;
    };
    void storeChanged(const DataStore& store);

    std::shared_ptr<QVEngine> engine_;
    // The store as of the last change (its records shared, not copied).
    DataStore last_;
    std::vector<Deletion> deletions_;
    bool undoing_ = false;
    Signal<DataStore>::SubscriptionId subscription_ = 0;
};

}  // namespace qivra::editor
