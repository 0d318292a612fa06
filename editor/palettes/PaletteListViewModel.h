#pragma once

#include "editor/menus/RecordListViewModel.h"

namespace qivra::editor {

// The Palettes workspace's table (see RecordListViewModel): a palette
// passes the sidebar's context when it names it, active or not. The lower
// pane shows the selected palette when it exists. Main thread only.
class PaletteListViewModel final : public RecordListOf<Palette> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        LauncherSummaryRole,
        ItemsSummaryRole,
        SelectedRole,
    };

    // `edited` tells the engine the palettes changed (saves and redraws them).
    using Dependencies = RecordListViewModel::Dependencies;

    explicit PaletteListViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~PaletteListViewModel() override;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A right-click's choice ("Edit", "Duplicate", "Delete"): the row is
    // selected first, so the entry acts on the clicked palette.
    Q_INVOKABLE void runRowMenu(qint64 id, const QString& entry);

    Q_INVOKABLE void addPalette();
    Q_INVOKABLE void duplicatePalette();
    Q_INVOKABLE void deletePalette();

private:
    void duplicateSelectedRecord() override { duplicatePalette(); }
    void deleteSelectedRecord() override { deletePalette(); }
};

}  // namespace qivra::editor
