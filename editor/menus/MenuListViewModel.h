#pragma once

#include <QStringList>

#include "editor/menus/RecordListViewModel.h"

namespace qivra::editor {

// The Menus workspace's table (see RecordListViewModel): the main menu
// passes every sidebar context and cannot be deleted. Main thread only.
class MenuListViewModel final : public RecordListOf<QVMenu> {
    Q_OBJECT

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

    // `edited` tells the engine the menus changed (saves and refreshes the tray).
    using Dependencies = RecordListViewModel::Dependencies;

    explicit MenuListViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~MenuListViewModel() override;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool removeEnabled() const override;

    // The row menu of a menu: "Edit", "Duplicate", and "Delete" unless it
    // is the main menu.
    Q_INVOKABLE QStringList rowMenu(qint64 id) const;
    // A right-click's choice: the row is selected first, so the entry acts
    // on the clicked menu.
    Q_INVOKABLE void runRowMenu(qint64 id, const QString& entry);

    Q_INVOKABLE void newMenu();
    Q_INVOKABLE void duplicateSelected();
    Q_INVOKABLE void deleteSelected();

private:
    bool listedEverywhere(const QVMenu& menu) const override { return menu.isMainMenu; }
    void duplicateSelectedRecord() override { duplicateSelected(); }
    void deleteSelectedRecord() override { deleteSelected(); }
};

}  // namespace qivra::editor
