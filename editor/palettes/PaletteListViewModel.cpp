#include "editor/palettes/PaletteListViewModel.h"

#include <algorithm>

#include "editor/palettes/PaletteSummaries.h"
#include "editor/shell/EditorNotifications.h"
#include "editor/shell/StoreEditing.h"
#include "models/text/LocalizedContains.h"

namespace qivra::editor {

namespace {

bool namesContext(const Palette& palette, EntityID contextID) {
    return std::any_of(palette.contexts.begin(), palette.contexts.end(),
                       [&](const ContextReference& r) { return r.contextID == contextID; });
}

}  // namespace

PaletteListViewModel::PaletteListViewModel(Dependencies dependencies, QObject* parent)
    : QAbstractListModel(parent), deps_(std::move(dependencies)), bridge_(deps_.engine) {
    connect(&bridge_, &EngineBridge::dataStoreChanged, this, &PaletteListViewModel::rebuild);
    rebuild();
}

PaletteListViewModel::~PaletteListViewModel() = default;

const DataStore& PaletteListViewModel::store() const {
    return *deps_.engine->dataStore;
}

int PaletteListViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> PaletteListViewModel::roleNames() const {
    return {{IdRole, "paletteID"},
            {NameRole, "name"},
            {LauncherSummaryRole, "launcherSummary"},
            {ItemsSummaryRole, "itemsSummary"},
            {SelectedRole, "selected"}};
}

QVariant PaletteListViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const EntityID id = visible_[static_cast<std::size_t>(index.row())];
    const auto& palettes = store().palettes;
    const auto palette = std::find_if(palettes.begin(), palettes.end(),
                                      [&](const Palette& p) { return p.id == id; });
    if (palette == palettes.end()) return {};
    switch (role) {
        case IdRole:
            return QVariant::fromValue<qint64>(id.rawValue);
        case NameRole:
            return QString::fromStdString(palette->name);
        case LauncherSummaryRole:
            return QString::fromStdString(
                PaletteSummaries::launcherSummary(*palette, store(), deps_.keys));
        case ItemsSummaryRole:
            return QString::fromStdString(PaletteSummaries::itemsSummary(*palette, store()));
        case SelectedRole:
            return selected_ == id;
        default:
            return {};
    }
}

void PaletteListViewModel::setFilter(const QString& searchText, std::optional<EntityID> contextID) {
    if (searchText == searchText_ && contextID == contextID_) return;
    searchText_ = searchText;
    contextID_ = contextID;
    rebuild();
}

void PaletteListViewModel::rebuild() {
    const std::string search = searchText_.toStdString();
    std::vector<EntityID> visible;
    for (const auto& palette : store().palettes) {
        if (contextID_ && !namesContext(palette, *contextID_)) continue;
        if (!search.empty() && !localizedCaseInsensitiveContains(palette.name, search)) continue;
        visible.push_back(palette.id);
    }
    if (visible == visible_) {
        if (!visible_.empty()) Q_EMIT dataChanged(index(0), index(count() - 1));
    } else {
        beginResetModel();
        visible_ = std::move(visible);
        endResetModel();
    }
    Q_EMIT changed();
}

QString PaletteListViewModel::countText() const {
    return QString::number(count()) + (count() == 1 ? " palette" : " palettes");
}

void PaletteListViewModel::setShown(bool shown) {
    if (shown == !observers_.empty()) return;
    observers_.clear();
    if (!shown) return;
    namespace N = EditorNotifications;
    const auto on = [this](const char* name, void (PaletteListViewModel::*run)()) {
        observers_.push_back(deps_.notifications.observe(
            name, [this, run](const platform::UserInfo&) { (this->*run)(); }));
    };
    on(N::deleteSelected, &PaletteListViewModel::deletePalette);
    on(N::duplicateSelected, &PaletteListViewModel::duplicatePalette);
    on(N::editSelected, &PaletteListViewModel::editSelected);
}

void PaletteListViewModel::select(qint64 id) {
    const std::optional<EntityID> next =
        id < 0 ? std::nullopt : std::optional<EntityID>(static_cast<std::uint32_t>(id));
    if (next == selected_) return;
    selected_ = next;
    rebuild();
}

void PaletteListViewModel::runRowMenu(qint64 id, const QString& entry) {
    if (id < 0) return;
    select(id);
    if (entry == "Edit") editSelected();
    if (entry == "Duplicate") duplicatePalette();
    if (entry == "Delete") deletePalette();
}

void PaletteListViewModel::append(const std::function<Palette(DataStore&)>& make) {
    EntityID created{};
    const bool made = editHandingOutIdentifiers(*deps_.engine, deps_.alerts, [&](DataStore& store) {
        Palette palette = make(store);
        created = palette.id;
        store.palettes.push_back(std::move(palette));
    });
    if (!made) return;
    selected_ = created;
    rebuild();
    deps_.palettesEdited();
}

void PaletteListViewModel::addPalette() {
    append([this](DataStore& store) {
        Palette palette = store.makePalette("New Palette", {});
        if (contextID_) palette.contexts.push_back({*contextID_, true});
        return palette;
    });
}

void PaletteListViewModel::duplicatePalette() {
    if (!selected_) return;
    auto source = store().palette(*selected_);
    if (!source) return;
    append([&](DataStore& store) {
        Palette copy = *source;
        copy.id = store.nextPalette();
        copy.name += " Copy";
        return copy;
    });
}

void PaletteListViewModel::deletePalette() {
    if (!selected_) return;
    const EntityID id = *selected_;
    selected_.reset();
    if (store().palette(id))
        deps_.engine->dataStore.edit([&](DataStore& store) {
            erase_if(store.palettes, [&](const Palette& p) { return p.id == id; });
        });
    else
        rebuild();
    deps_.palettesEdited();
}

void PaletteListViewModel::editSelected() {
    if (selected_ && store().palette(*selected_)) Q_EMIT editNameRequested();
}

}  // namespace qivra::editor
