#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/shell/AlertModel.h"
#include "editor/shell/EngineBridge.h"
#include "models/keys/KeyCodeMap.h"
#include "platform/notifications/NotificationCenter.h"

namespace qivra::editor {

// The Menus workspace's table: the store's menus in store order, narrowed
// by the sidebar's context (the main menu always passes) and the editor's
// search (the name, ignoring letter case by the user's locale), with one
// selected menu. It adds, duplicates and deletes menus and tells the engine
// after each. While shown it answers the toolbar's delete, duplicate and
// edit commands. Main thread only.
class MenuListViewModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // -1 for none.
    Q_PROPERTY(qint64 selectedID READ selectedIDValue NOTIFY changed)
    Q_PROPERTY(bool removeEnabled READ removeEnabled NOTIFY changed)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        MainRole,
        InBarRole,
        LauncherSummaryRole,
        ItemSummaryRole,
        SelectedRole,
    };

    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::NotificationCenter& notifications;
        AlertModel& alerts;
        KeyCodeMap keys;
        // Tells the engine the menus changed (saves and refreshes the tray).
        std::function<void()> menusEdited;
    };

    explicit MenuListViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~MenuListViewModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setFilter(const QString& searchText, std::optional<EntityID> contextID);
    // Observes the item commands only while shown.
    void setShown(bool shown);
    const std::vector<EntityID>& visibleIDs() const { return visible_; }
    int count() const { return static_cast<int>(visible_.size()); }
    QString countText() const;
    std::optional<EntityID> selectedID() const { return selected_; }
    qint64 selectedIDValue() const { return selected_ ? selected_->rawValue : -1; }
    bool removeEnabled() const;

    Q_INVOKABLE void select(qint64 id);
    // The row menu of a menu: "Edit", "Duplicate", and "Delete" unless it
    // is the main menu.
    Q_INVOKABLE QStringList rowMenu(qint64 id) const;
    // A right-click's choice: the row is selected first, so the entry acts
    // on the clicked menu.
    Q_INVOKABLE void runRowMenu(qint64 id, const QString& entry);

    Q_INVOKABLE void newMenu();
    Q_INVOKABLE void duplicateSelected();
    Q_INVOKABLE void deleteSelected();
    // Puts the focus on the selected menu's name.
    Q_INVOKABLE void editSelected();

Q_SIGNALS:
    void changed();
    void editNameRequested();

private:
    void rebuild();
    bool editStore(const std::function<void(DataStore&)>& edit);
    const DataStore& store() const;

    Dependencies deps_;
    EngineBridge bridge_;
    QString searchText_;
    std::optional<EntityID> contextID_;
    std::vector<EntityID> visible_;
    std::optional<EntityID> selected_;
    std::vector<platform::NotificationCenter::Registration> observers_;
};

}  // namespace qivra::editor
