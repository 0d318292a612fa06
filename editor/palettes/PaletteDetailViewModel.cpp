#include "editor/palettes/PaletteDetailViewModel.h"

#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <limits>

#include "editor/menus/CommandCatalogue.h"
#include "editor/menus/MenuLauncherEntries.h"
#include "editor/menus/ReferenceRows.h"
#include "editor/palettes/LocationPicking.h"
#include "models/palettes/PalettePresentation.h"
#include "platform/screen/LocationOverlay.h"

namespace qivra::editor {

namespace {

using ReferenceRows::validIndex;

constexpr std::array<OriginType, 4> origins{OriginType::topLeft, OriginType::topRight,
                                            OriginType::bottomRight, OriginType::bottomLeft};
constexpr std::array<PaletteItemLayoutType, 7> layouts{
    PaletteItemLayoutType::noImage,    PaletteItemLayoutType::imageOnly,
    PaletteItemLayoutType::imageRight, PaletteItemLayoutType::imageBottom,
    PaletteItemLayoutType::imageLeft,  PaletteItemLayoutType::imageTop,
    PaletteItemLayoutType::imageOver};

// A stored coordinate as the fields hold it: the fraction dropped, and 32
// for what is no number or does not fit.
int fieldValue(double coordinate) {
    if (!std::isfinite(coordinate) ||
        coordinate >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0 ||
        coordinate <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0)
        return 32;
    return static_cast<int>(coordinate);
}

// How many pieces between commas hold more than blanks.
int filledPieces(const std::string& text) {
    int count = 0;
    bool filled = false;
    for (const char c : text + ",") {
        if (c == ',') {
            count += filled ? 1 : 0;
            filled = false;
        } else if (c != ' ' && c != '\t') {
            filled = true;
        }
    }
    return count;
}

// The application a shortcut's first command starts, under any of the keys
// the application plugin reads.
std::optional<std::string> applicationPath(const Shortcut& shortcut, const DataStore& store) {
    if (shortcut.actions.empty()) return std::nullopt;
    const auto first = store.action(shortcut.actions.front().actionID);
    if (!first ||
        (first->pluginClass != "Application" && first->pluginClass != "ApplicationShortcut"))
        return std::nullopt;
    for (const char* key : {"applicationPath", "AppPath", "appPath", "path"}) {
        const auto found = first->data.find(key);
        if (found == first->data.end()) continue;
        const auto path = found->second.stringValue();
        if (path && !path->empty()) return path;
    }
    return std::nullopt;
}

// A captured picture as a URL an Image shows; empty for none. BMP: the
// picture is taken as the picker opens, and PNG would make it wait.
QString imageUrl(const std::optional<platform::RgbaImage>& image) {
    if (!image || image->width <= 0 || image->height <= 0) return {};
    const QImage picture(image->pixels.data(), image->width, image->height, image->width * 4,
                         QImage::Format_RGBA8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP")) return {};
    return "data:image/bmp;base64," + QString::fromLatin1(bytes.toBase64());
}

}  // namespace

PaletteDetailViewModel::PaletteDetailViewModel(Dependencies dependencies, QObject* parent)
    : RecordDetailViewModel(
          {dependencies.engine, dependencies.loop, dependencies.alerts, dependencies.recorderKeys,
           dependencies.keys, dependencies.pointerPosition, dependencies.forms},
          parent),
      deps_(std::move(dependencies)),
      bridge_(deps_.engine),
      shown_(*deps_.engine, &DataStore::palettes),
      references_(shown_, sheets_, [this](const auto& edit) { return editStore(edit); }) {
    connect(&bridge_, &EngineBridge::dataStoreChanged, this, &PaletteDetailViewModel::storeChanged);
    setReferences(references_);
}

PaletteDetailViewModel::~PaletteDetailViewModel() {
    *alive_ = false;
}

void PaletteDetailViewModel::show(std::optional<EntityID> paletteID) {
    if (paletteID != shown_.id()) {
        // Positions and fields of one palette mean nothing in another.
        selectedItem_.reset();
        references_.clearSelections();
        locX_ = 32;
        locY_ = 32;
    }
    shown_.show(paletteID);
    loadLocation();
    Q_EMIT changed();
}

void PaletteDetailViewModel::storeChanged() {
    if (shown_.changedSinceSeen()) deps_.palettesEdited();
    Q_EMIT changed();
    Q_EMIT sheetsChanged();
}

QString PaletteDetailViewModel::name() const {
    const auto* palette = current();
    return palette ? QString::fromStdString(palette->name) : QString();
}

void PaletteDetailViewModel::setName(const QString& name) {
    const std::string value = name.toStdString();
    editPalette([&](Palette& palette) { palette.name = value; });
}

// --- rows -------------------------------------------------------------------------------

QString PaletteDetailViewModel::appIcon(const PaletteItem& item) const {
    if (item.params.kind != PaletteItemParams::Case::shortcutRef) return {};
    const auto shortcut = store().shortcut(item.params.id);
    const auto path = shortcut ? applicationPath(*shortcut, store()) : std::nullopt;
    if (!path) return {};
    return QString::fromStdString(deps_.workspace.iconName(*path).value_or(""));
}

QVariantList PaletteDetailViewModel::items() const {
    QVariantList rows;
    const auto* palette = current();
    if (!palette) return rows;
    for (std::size_t i = 0; i < palette->items.size(); ++i) {
        const auto& item = palette->items[i];
        const bool command = item.params.kind == PaletteItemParams::Case::actionRef;
        std::optional<std::string> name;
        if (command) {
            if (const auto action = store().action(item.params.id)) name = action->name;
        } else if (const auto shortcut = store().shortcut(item.params.id)) {
            name = shortcut->name;
        }
        const bool shortcutKind = item.itemType == PaletteItemType::shortcut;
        rows.append(
            QVariantMap{{"active", item.isActive},
                        {"badgeText", shortcutKind ? "C" : "A"},
                        {"badgeColor", shortcutKind ? "accent" : "orange"},
                        {"title", name ? QString::fromStdString(*name)
                                       : QString(command ? "Missing action" : "Missing shortcut")},
                        {"titleColor", name ? "primary" : "red"},
                        {"appIcon", appIcon(item)},
                        {"isCommand", command},
                        {"selected", selectedItem_ == static_cast<int>(i)}});
    }
    return rows;
}

// --- items ------------------------------------------------------------------------------

void PaletteDetailViewModel::selectItem(int index) {
    if (!shown_.holds(&Palette::items, index)) return;
    selectedItem_ = index;
    Q_EMIT changed();
}

void PaletteDetailViewModel::toggleItemActive(int index) {
    shown_.toggleActive(&Palette::items, index);
}

void PaletteDetailViewModel::removeSelectedItem() {
    shown_.removeSelected(&Palette::items, selectedItem_);
}

void PaletteDetailViewModel::activateItem(int index) {
    const auto* palette = current();
    if (!palette || !validIndex(index, palette->items.size())) return;
    selectItem(index);
    const auto& params = palette->items[static_cast<std::size_t>(index)].params;
    if (params.kind == PaletteItemParams::Case::actionRef) sheets_.editCommand(params.id);
}

QVariantList PaletteDetailViewModel::addItemMenu() const {
    QVariantList model;
    if (!store().shortcuts.empty()) {
        QVariantList rows;
        for (const auto& shortcut : store().shortcuts)
            rows.append(QVariantMap{{"kind", "shortcut"},
                                    {"title", QString::fromStdString(shortcut.name)},
                                    {"key", static_cast<qint64>(shortcut.id.rawValue)}});
        model.append(QVariantMap{{"kind", "submenu"}, {"title", "Shortcuts"}, {"rows", rows}});
        model.append(QVariantMap{{"kind", "divider"}});
    }
    for (const auto& category : CommandCatalogue::menuModel(CatalogueVariant::palette)) {
        auto map = category.toMap();
        map["kind"] = "category";
        model.append(map);
    }
    return model;
}

void PaletteDetailViewModel::addShortcutItem(qint64 id) {
    if (id < 0) return;
    editPalette([&](Palette& palette) {
        palette.items.push_back(
            {PaletteItemType::shortcut,
             true,
             {PaletteItemParams::Case::shortcutRef, EntityID(static_cast<std::uint32_t>(id))}});
    });
}

void PaletteDetailViewModel::addCommandItem(int key) {
    const auto entries = CommandCatalogue::entries(CatalogueVariant::palette);
    if (!current() || !validIndex(key, entries.size())) return;
    const auto& entry = *entries[static_cast<std::size_t>(key)];
    editStore([&](DataStore& store) {
        const EntityID created = CommandCatalogue::addCommand(store, entry);
        shown_.editIn(store, [&](Palette& palette) {
            palette.items.push_back(
                {PaletteItemType::action, true, {PaletteItemParams::Case::actionRef, created}});
        });
    });
}

// --- contexts ---------------------------------------------------------------------------

void PaletteDetailViewModel::attachContext(qint64 id) {
    references_.attachContext(id);
}

// --- launchers --------------------------------------------------------------------------

// --- display ----------------------------------------------------------------------------

bool PaletteDetailViewModel::showOnActivate() const {
    const auto* palette = current();
    return palette && palette->showOnActivate;
}

void PaletteDetailViewModel::setShowOnActivate(bool on) {
    editPalette([&](Palette& palette) { palette.showOnActivate = on; });
}

bool PaletteDetailViewModel::titleOutside() const {
    const auto* palette = current();
    return palette && palette->titleOutside;
}

void PaletteDetailViewModel::setTitleOutside(bool on) {
    editPalette([&](Palette& palette) { palette.titleOutside = on; });
}

double PaletteDetailViewModel::number(std::int64_t Palette::*field) const {
    const auto* palette = current();
    return palette ? static_cast<double>(palette->*field) : 0;
}

void PaletteDetailViewModel::setNumber(std::int64_t Palette::*field, double value) {
    if (!std::isfinite(value)) return;
    const auto whole = static_cast<std::int64_t>(std::trunc(value));
    editPalette([&](Palette& palette) { palette.*field = whole; });
}

double PaletteDetailViewModel::outsideTransparency() const {
    return number(&Palette::outsideTransparency);
}
void PaletteDetailViewModel::setOutsideTransparency(double value) {
    setNumber(&Palette::outsideTransparency, value);
}
QString PaletteDetailViewModel::transparencyText() const {
    return QString::number(static_cast<qint64>(outsideTransparency())) + " %";
}

double PaletteDetailViewModel::itemsInWidth() const {
    return number(&Palette::itemsInWidth);
}
void PaletteDetailViewModel::setItemsInWidth(double value) {
    setNumber(&Palette::itemsInWidth, value);
}
QString PaletteDetailViewModel::itemsInWidthText() const {
    return QString::number(static_cast<qint64>(itemsInWidth()));
}

double PaletteDetailViewModel::itemsImageSize() const {
    return number(&Palette::itemsImageSize);
}
void PaletteDetailViewModel::setItemsImageSize(double value) {
    setNumber(&Palette::itemsImageSize, value);
}
QString PaletteDetailViewModel::imageSizeText() const {
    return QString::number(static_cast<qint64>(itemsImageSize())) + " Pt";
}

double PaletteDetailViewModel::itemsFontSize() const {
    return number(&Palette::itemsFontSize);
}
void PaletteDetailViewModel::setItemsFontSize(double value) {
    setNumber(&Palette::itemsFontSize, value);
}
QString PaletteDetailViewModel::fontSizeText() const {
    return QString::number(static_cast<qint64>(itemsFontSize())) + " Pt";
}

int PaletteDetailViewModel::locationOrigin() const {
    const auto* palette = current();
    return palette ? static_cast<int>(palette->locationOrigin) : 0;
}

void PaletteDetailViewModel::setLocationOrigin(int index) {
    if (!validIndex(index, origins.size())) return;
    editPalette([&](Palette& palette) {
        palette.locationOrigin = origins[static_cast<std::size_t>(index)];
    });
}

QStringList PaletteDetailViewModel::originOptions() {
    return {"Top/Left of Screen", "Top/Right of Screen", "Bottom/Right of Screen",
            "Bottom/Left of Screen"};
}

int PaletteDetailViewModel::itemsType() const {
    const auto* palette = current();
    return palette ? static_cast<int>(palette->itemsType) : 0;
}

void PaletteDetailViewModel::setItemsType(int index) {
    if (!validIndex(index, layouts.size())) return;
    editPalette(
        [&](Palette& palette) { palette.itemsType = layouts[static_cast<std::size_t>(index)]; });
}

QStringList PaletteDetailViewModel::itemsTypeOptions() {
    return {"No Image",   "Image Only", "Image Right", "Image Bottom",
            "Image Left", "Image Top",  "Image Over"};
}

// --- location ---------------------------------------------------------------------------

QString PaletteDetailViewModel::locXText() const {
    return QLocale().toString(locX_);
}

QString PaletteDetailViewModel::locYText() const {
    return QLocale().toString(locY_);
}

void PaletteDetailViewModel::setLocXText(const QString& text) {
    bool ok = false;
    const int value = QLocale().toInt(text.trimmed(), &ok);
    if (!ok) return;
    locX_ = value;
    commitLocation();
}

void PaletteDetailViewModel::setLocYText(const QString& text) {
    bool ok = false;
    const int value = QLocale().toInt(text.trimmed(), &ok);
    if (!ok) return;
    locY_ = value;
    commitLocation();
}

void PaletteDetailViewModel::loadLocation() {
    const auto* palette = current();
    if (!palette || !palette->location || filledPieces(*palette->location) < 2) return;
    const PalettePoint offset = PalettePresentation::parsedOffset(palette->location);
    locX_ = fieldValue(offset.x);
    locY_ = fieldValue(offset.y);
    Q_EMIT changed();
}

void PaletteDetailViewModel::commitLocation() {
    const std::string text = std::to_string(locX_) + "," + std::to_string(locY_);
    Q_EMIT changed();
    editPalette([&](Palette& palette) { palette.location = text; });
}

void PaletteDetailViewModel::showLocationPicker() {
    openPicker(deps_.forms.screen ? deps_.forms.screen->mainScreen()
                                  : std::optional<platform::ScreenInfo>());
}

void PaletteDetailViewModel::showLocationPicker(double x, double y) {
    openPicker(deps_.forms.screen ? platform::screenContaining(*deps_.forms.screen, x, y)
                                  : std::optional<platform::ScreenInfo>());
}

void PaletteDetailViewModel::openPicker(const std::optional<platform::ScreenInfo>& screen) {
    if (!current() || pickerShown()) return;
    if (auto* overlay = deps_.forms.overlay) {
        if (screen) pickerBackdrop_ = imageUrl(overlay->backdrop(screen->frame));
        overlay->pushCrossCursor();
    }
    pickerTimeout_ = deps_.loop.postAfter(std::chrono::seconds(30), [this, alive = alive_] {
        if (!*alive) return;
        pickerTimeout_.reset();
        pickerClosed();
    });
    Q_EMIT pickerChanged();
}

void PaletteDetailViewModel::pickerClosed() {
    if (auto* overlay = deps_.forms.overlay) overlay->popCursor();
    pickerBackdrop_.clear();
    Q_EMIT pickerChanged();
}

void PaletteDetailViewModel::pickLocation(double x, double y) {
    if (!pickerShown()) return;
    const auto* palette = current();
    const auto screen = deps_.forms.screen ? platform::screenContaining(*deps_.forms.screen, x, y)
                                           : std::optional<platform::ScreenInfo>();
    if (palette && screen) {
        const platform::ScreenRect& area = screen->visibleFrame;
        const auto [fromX, fromY] = pickedLocation(palette->locationOrigin, x - area.x, y - area.y,
                                                   area.width, area.height);
        locX_ = fromX;
        locY_ = fromY;
        commitLocation();
    }
    closeLocationPicker();
}

void PaletteDetailViewModel::closeLocationPicker() {
    if (!pickerTimeout_) return;
    deps_.loop.cancel(*pickerTimeout_);
    pickerTimeout_.reset();
    pickerClosed();
}

}  // namespace qivra::editor
