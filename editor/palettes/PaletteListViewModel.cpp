#include "editor/palettes/PaletteListViewModel.h"

#include "editor/palettes/PaletteSummaries.h"

namespace qivra::editor {

PaletteListViewModel::PaletteListViewModel(Dependencies dependencies, QObject* parent)
    : RecordListOf(std::move(dependencies), "palette", &DataStore::palettes, parent) {
    rebuild();
}

PaletteListViewModel::~PaletteListViewModel() = default;

QHash<int, QByteArray> PaletteListViewModel::roleNames() const {
    return {{IdRole, "paletteID"},
            {NameRole, "name"},
            {LauncherSummaryRole, "launcherSummary"},
            {ItemsSummaryRole, "itemsSummary"},
            {SelectedRole, "selected"}};
}

QVariant PaletteListViewModel::data(const QModelIndex& index, int role) const {
    const Palette* palette = recordAt(index);
    if (!palette) return {};
    switch (role) {
        case IdRole:
            return QVariant::fromValue<qint64>(palette->id.rawValue);
        case NameRole:
            return QString::fromStdString(palette->name);
        case LauncherSummaryRole:
            return QString::fromStdString(
                PaletteSummaries::launcherSummary(*palette, store(), deps().keys));
        case ItemsSummaryRole:
            return QString::fromStdString(PaletteSummaries::itemsSummary(*palette, store()));
        case SelectedRole:
            return selectedID() == palette->id;
        default:
            return {};
    }
}

void PaletteListViewModel::runRowMenu(qint64 id, const QString& entry) {
    if (id < 0) return;
    select(id);
    if (entry == "Edit") editSelected();
    if (entry == "Duplicate") duplicatePalette();
    if (entry == "Delete") deletePalette();
}

void PaletteListViewModel::addPalette() {
    append([this](DataStore& store) {
        Palette palette = store.makePalette("New Palette", {});
        if (contextID()) palette.contexts.push_back({*contextID(), true});
        return palette;
    });
}

void PaletteListViewModel::duplicatePalette() {
    appendCopy(&DataStore::nextPalette);
}

void PaletteListViewModel::deletePalette() {
    eraseSelected();
}

}  // namespace qivra::editor
