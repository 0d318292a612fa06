#pragma once

#include <QAbstractListModel>
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "editor/shell/AlertModel.h"
#include "editor/shell/EngineBridge.h"
#include "engine/EditorDeepLink.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/panels/FilePanels.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// The Shortcuts workspace list: the store's shortcuts in store order,
// filtered by the editor's search text (any part of the name, ignoring
// letter case by the user's locale) and the sidebar's context (shortcuts
// that name it). Several may be selected; the detail view edits the one
// selected. While shown it answers the toolbar's item commands posted as
// the editor's notifications. Main thread only.
class ShortcutListViewModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY changed)
    // The one selected shortcut's identifier; -1 unless exactly one is selected.
    Q_PROPERTY(qint64 detailShortcutID READ detailShortcutID NOTIFY changed)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        ActiveRole,
        SelectedRole,
        // "3 commands · Ctrl+Alt+K" and the like.
        SummaryRole,
    };

    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::NotificationCenter& notifications;
        EditorDeepLinkCenter& links;
        AlertModel& alerts;
        // The launchers' hotkeys as text.
        std::function<std::string(const HotkeyTrigger&)> hotkeyText;
        // Where the user picks the export's file; the export is written on
        // a worker of `queue` and dated by its clock.
        platform::FilePanels& filePanels;
        platform::EventLoop& queue;
    };

    explicit ShortcutListViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~ShortcutListViewModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setFilter(const QString& searchText, std::optional<EntityID> contextID);
    // Observes the item commands only while shown.
    void setShown(bool shown);
    const std::vector<EntityID>& visibleIDs() const { return visible_; }
    int count() const { return static_cast<int>(visible_.size()); }
    // The commands and the launchers of the shortcuts shown, counted as the
    // list picks them: a footer reads them without a pass over the store.
    std::size_t shownCommandCount() const { return shownCommands_; }
    std::size_t shownLauncherCount() const { return shownLaunchers_; }

    // In store order.
    std::vector<EntityID> selection() const;
    int selectionCount() const { return static_cast<int>(selected_.size()); }
    qint64 detailShortcutID() const;
    // A click: the row alone, or added to (removed from) the selection.
    Q_INVOKABLE void select(qint64 id, bool extend = false);

    // Makes a shortcut with the user's defaults, selects it (clearing a
    // filter that would hide it) and asks for its name to be edited.
    Q_INVOKABLE void newShortcut();
    Q_INVOKABLE void deleteSelected();
    Q_INVOKABLE void duplicateSelected();
    // Asks where to save a bundle of the selected shortcuts (with what they
    // use, as the store holds them now) and writes it there.
    Q_INVOKABLE void exportSelected();
    Q_INVOKABLE void editSelected();
    void createLaunchShortcutDraft(const std::string& appName,
                                   const std::string& recommendedHotkey);

Q_SIGNALS:
    void changed();
    // The detail view should put the focus on the shortcut's name.
    void editNameRequested(qint64 id);
    // The filter hides a shortcut just made: the editor should clear it.
    void revealRequested();

private:
    void rebuild();
    // Moves the rows to `visible` by removing and inserting the stretch
    // that differs, not by a reset.
    void updateRows(std::vector<EntityID> visible);
    void selectOnly(EntityID id);
    // Runs `edit` on the store; a full counter shows its message instead.
    bool editStore(const std::function<void(DataStore&)>& edit);
    void showExportFailure(const std::string& reason);
    const DataStore& store() const;

    Dependencies deps_;
    EngineBridge bridge_;
    QString searchText_;
    std::optional<EntityID> contextID_;
    std::vector<EntityID> visible_;
    std::size_t shownCommands_ = 0;
    std::size_t shownLaunchers_ = 0;
    std::set<EntityID> selected_;
    std::vector<platform::NotificationCenter::Registration> observers_;
};

}  // namespace qivra::editor
