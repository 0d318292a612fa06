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

// The Palettes workspace's table: the store's palettes in store order,
// narrowed by the sidebar's context (any reference to it, active or not)
// and the editor's search (the name, ignoring letter case by the user's
// locale), with one selected palette, which the lower pane looks up in the
// whole list. It adds, duplicates and deletes palettes and tells the engine
// after each. While shown it answers the toolbar's delete, duplicate and
// edit commands. Main thread only.
class PaletteListViewModel final : public QAbstractListModel {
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
        LauncherSummaryRole,
        ItemsSummaryRole,
        SelectedRole,
    };

    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::NotificationCenter& notifications;
        AlertModel& alerts;
        KeyCodeMap keys;
        // Tells the engine the palettes changed (saves and redraws them).
        std::function<void()> palettesEdited;
    };

    explicit PaletteListViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~PaletteListViewModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setFilter(const QString& searchText, std::optional<EntityID> contextID);
    // Observes the toolbar's commands only while shown.
    void setShown(bool shown);
    const std::vector<EntityID>& visibleIDs() const { return visible_; }
    int count() const { return static_cast<int>(visible_.size()); }
    QString countText() const;
    // The lower pane shows it when the palette it names exists.
    std::optional<EntityID> selectedID() const { return selected_; }
    qint64 selectedIDValue() const { return selected_ ? selected_->rawValue : -1; }
    bool removeEnabled() const { return selected_.has_value(); }

    Q_INVOKABLE void select(qint64 id);
    // A right-click's choice ("Edit", "Duplicate", "Delete"): the row is
    // selected first, so the entry acts on the clicked palette.
    Q_INVOKABLE void runRowMenu(qint64 id, const QString& entry);

    Q_INVOKABLE void addPalette();
    Q_INVOKABLE void duplicatePalette();
    Q_INVOKABLE void deletePalette();
    // Puts the focus on the selected palette's name.
    Q_INVOKABLE void editSelected();

Q_SIGNALS:
    void changed();
    void editNameRequested();

private:
    void rebuild();
    // Appends `palette` (its identifier taken by `make` before any write),
    // selects it and tells the engine.
    void append(const std::function<Palette(DataStore&)>& make);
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
