#include "editor/menus/MenuDetailViewModel.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QVariantMap>
#include <algorithm>
#include <filesystem>

#include "editor/menus/CommandCatalogue.h"
#include "editor/menus/MenuLauncherEntries.h"
#include "editor/menus/ReferenceRows.h"
#include "platform/files/AtomicFile.h"

namespace qivra::editor {

namespace {

// An image file larger than this is refused rather than kept in the store.
constexpr std::uintmax_t largestImageBytes = 10 * 1024 * 1024;

constexpr std::array<BuiltInMenuItem, 9> builtInItems{BuiltInMenuItem::statusLine,
                                                      BuiltInMenuItem::allShortcuts,
                                                      BuiltInMenuItem::recentActivity,
                                                      BuiltInMenuItem::runningApplications,
                                                      BuiltInMenuItem::speechControls,
                                                      BuiltInMenuItem::openEditor,
                                                      BuiltInMenuItem::openManual,
                                                      BuiltInMenuItem::preferences,
                                                      BuiltInMenuItem::quit};

QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

using ReferenceRows::validIndex;

QVariantMap itemRow(const MenuItem& item, const DataStore& store) {
    QVariantMap row{{"active", item.isActive},
                    {"badgeText", ""},
                    {"badgeSymbol", ""},
                    {"titleColor", "primary"},
                    {"italic", false}};
    const auto& params = item.params;
    using Case = MenuItemParams::Case;
    switch (item.itemType) {
        case MenuItemType::separator:
            row["badgeText"] = "─";
            row["badgeColor"] = "secondary";
            break;
        case MenuItemType::shortcut:
            row["badgeText"] = "C";
            row["badgeColor"] = "accent";
            break;
        case MenuItemType::action:
            row["badgeText"] = "A";
            row["badgeColor"] = "orange";
            break;
        case MenuItemType::submenu:
            row["badgeText"] = "S";
            row["badgeColor"] = "blue";
            break;
        case MenuItemType::builtIn:
            row["badgeSymbol"] =
                params.kind == Case::builtIn ? text(iconName(params.item)) : "star";
            row["badgeColor"] = "green";
            break;
    }
    QString title;
    switch (params.kind) {
        case Case::shortcutRef:
            if (const auto shortcut = store.shortcut(params.id)) {
                title = QString::fromStdString(shortcut->name);
            } else {
                title = "Missing shortcut";
                row["titleColor"] = "red";
            }
            break;
        case Case::actionRef:
            if (const auto action = store.action(params.id)) {
                title = QString::fromStdString(action->name);
            } else {
                title = "Missing action";
                row["titleColor"] = "red";
            }
            break;
        case Case::submenuRef: {
            const auto menu = store.menu(params.id);
            title = menu ? QString::fromStdString(menu->name)
                         : "Submenu #" + QString::number(params.id.rawValue);
            break;
        }
        case Case::labeledSeparator:
            title = QString::fromStdString(params.label);
            row["titleColor"] = "secondary";
            row["italic"] = true;
            break;
        case Case::builtIn:
            title = text(displayName(params.item));
            break;
        case Case::separator:
            title = "────────";
            row["titleColor"] = "secondary";
            break;
    }
    const bool command = params.kind == Case::actionRef;
    row["title"] = title;
    row["isCommand"] = command;
    row["help"] =
        command ? "Double-click to edit, right-click for options" : "Right-click for options";
    return row;
}

}  // namespace

MenuDetailViewModel::MenuDetailViewModel(Dependencies dependencies, QObject* parent)
    : RecordDetailViewModel(
          {dependencies.engine, dependencies.loop, dependencies.alerts, dependencies.recorderKeys,
           dependencies.keys, dependencies.pointerPosition, dependencies.forms},
          parent),
      deps_(std::move(dependencies)),
      bridge_(deps_.engine),
      shown_(*deps_.engine, &DataStore::menus),
      references_(shown_, sheets_, [this](const auto& edit) { return editStore(edit); }) {
    connect(&bridge_, &EngineBridge::dataStoreChanged, this, &MenuDetailViewModel::storeChanged);
    setReferences(references_);
}

MenuDetailViewModel::~MenuDetailViewModel() {
    *alive_ = false;
}

void MenuDetailViewModel::show(std::optional<EntityID> menuID) {
    shown_.show(menuID);
    Q_EMIT changed();
}

void MenuDetailViewModel::storeChanged() {
    if (shown_.changedSinceSeen()) deps_.menusEdited();
    Q_EMIT changed();
    Q_EMIT sheetsChanged();
}

// --- header --------------------------------------------------------------------------

QString MenuDetailViewModel::name() const {
    const auto* menu = current();
    return menu ? QString::fromStdString(menu->name) : QString();
}

void MenuDetailViewModel::setName(const QString& name) {
    const std::string value = name.toStdString();
    editMenu([&](QVMenu& menu) { menu.name = value; });
}

bool MenuDetailViewModel::isMainMenu() const {
    const auto* menu = current();
    return menu && menu->isMainMenu;
}

bool MenuDetailViewModel::hasImage() const {
    const auto* menu = current();
    return menu && menu->iconData;
}

QString MenuDetailViewModel::imageUrl() const {
    const auto* menu = current();
    if (!menu || !menu->iconData) return {};
    const QByteArray bytes(reinterpret_cast<const char*>(menu->iconData->data()),
                           static_cast<qsizetype>(menu->iconData->size()));
    // Bytes that do not decode show the symbol instead.
    if (QImage::fromData(bytes).isNull()) return {};
    return "data:image/png;base64," + QString::fromLatin1(bytes.toBase64());
}

QString MenuDetailViewModel::previewSymbol() const {
    return isMainMenu() ? "menubar.dock.rectangle" : "filemenu.and.cursorarrow";
}

void MenuDetailViewModel::chooseImage() {
    if (!current()) return;
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append("*." + QString::fromLatin1(format));
    platform::FilePanelRequest request;
    request.title = "Choose an image for this menu.";
    request.nameFilters = {"Images (" + patterns.join(' ').toStdString() + ")"};
    deps_.filePanels.present(std::move(request),
                             [this, alive = alive_](std::optional<std::filesystem::path> file) {
                                 if (*alive && file) setImage(*file);
                             });
}

void MenuDetailViewModel::setImage(const std::filesystem::path& file) {
    const QString shown = QString::fromStdString(file.filename().string());
    const auto refuse = [&](const QString& why) {
        deps_.alerts.show({"Image Not Used", why.toStdString(), {}, platform::AlertStyle::Warning});
    };
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return refuse("“" + shown + "” could not be read.");
    if (size > largestImageBytes) return refuse("“" + shown + "” is larger than 10 MB.");
    if (!QImageReader(QString::fromStdString(file.string())).canRead())
        return refuse("“" + shown + "” is not an image this system can read.");
    const auto bytes = platform::readWholeFile(file);
    if (!bytes) return refuse("“" + shown + "” could not be read.");
    editMenu([&](QVMenu& menu) { menu.iconData = Bytes(bytes->begin(), bytes->end()); });
}

void MenuDetailViewModel::removeImage() {
    editMenu([](QVMenu& menu) { menu.iconData.reset(); });
}

// --- entries --------------------------------------------------------------------------

QVariantList MenuDetailViewModel::items() const {
    QVariantList rows;
    const auto* menu = current();
    if (!menu) return rows;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        auto row = itemRow(menu->items[i], store());
        row["selected"] = selectedItem_ == static_cast<int>(i);
        rows.append(row);
    }
    return rows;
}

bool MenuDetailViewModel::moveDownEnabled() const {
    const auto* menu = current();
    return selectedItem_ && menu && *selectedItem_ != static_cast<int>(menu->items.size()) - 1;
}

void MenuDetailViewModel::selectItem(int index) {
    if (!shown_.holds(&QVMenu::items, index)) return;
    selectedItem_ = index;
    Q_EMIT changed();
}

void MenuDetailViewModel::toggleItemActive(int index) {
    shown_.toggleActive(&QVMenu::items, index);
}

void MenuDetailViewModel::moveItem(int index, int by) {
    const auto* menu = current();
    if (!menu || !validIndex(index, menu->items.size()) ||
        !validIndex(index + by, menu->items.size()) || by == 0)
        return;
    selectedItem_ = index + by;
    editMenu([&](QVMenu& edited) {
        std::swap(edited.items[static_cast<std::size_t>(index)],
                  edited.items[static_cast<std::size_t>(index + by)]);
    });
}

void MenuDetailViewModel::deleteItem(int index) {
    if (!shown_.holds(&QVMenu::items, index)) return;
    selectedItem_ = index;
    removeSelectedItem();
}

void MenuDetailViewModel::removeSelectedItem() {
    shown_.removeSelected(&QVMenu::items, selectedItem_);
}

void MenuDetailViewModel::moveSelectedItem(int by) {
    if (selectedItem_) moveItem(*selectedItem_, by);
}

QStringList MenuDetailViewModel::itemMenu(int index) const {
    const auto* menu = current();
    if (!menu || !validIndex(index, menu->items.size())) return {};
    QStringList entries;
    if (menu->items[static_cast<std::size_t>(index)].params.kind == MenuItemParams::Case::actionRef)
        entries << "Edit…"
                << "-";
    entries << "Toggle Active"
            << "-";
    if (index >= 1) entries << "Move Up";
    if (index < static_cast<int>(menu->items.size()) - 1) entries << "Move Down";
    entries << "-"
            << "Delete";
    return entries;
}

void MenuDetailViewModel::runItemMenu(int index, const QString& entry) {
    if (!itemMenu(index).contains(entry) || entry == "-") return;
    if (entry == "Edit…") editItemCommand(index);
    if (entry == "Toggle Active") toggleItemActive(index);
    if (entry == "Move Up") moveItem(index, -1);
    if (entry == "Move Down") moveItem(index, 1);
    if (entry == "Delete") deleteItem(index);
}

// --- sheets ---------------------------------------------------------------------------

void MenuDetailViewModel::editItemCommand(int index) {
    const auto* menu = current();
    if (!menu || !validIndex(index, menu->items.size())) return;
    const auto& params = menu->items[static_cast<std::size_t>(index)].params;
    if (params.kind == MenuItemParams::Case::actionRef) sheets_.editCommand(params.id);
}

// --- adding entries ---------------------------------------------------------------------

QVariantList MenuDetailViewModel::addItemMenu() const {
    QVariantList model;
    QVariantList builtIns;
    for (std::size_t i = 0; i < builtInItems.size(); ++i)
        builtIns.append(QVariantMap{{"kind", "builtIn"},
                                    {"title", text(displayName(builtInItems[i]))},
                                    {"symbol", text(iconName(builtInItems[i]))},
                                    {"key", static_cast<int>(i)}});
    model.append(QVariantMap{{"kind", "submenu"}, {"title", "Built-In Items"}, {"rows", builtIns}});
    model.append(QVariantMap{{"kind", "separator"}, {"title", "Add Separator"}});
    model.append(QVariantMap{{"kind", "divider"}});
    const auto& data = store();
    if (!data.shortcuts.empty()) {
        QVariantList rows;
        for (const auto& shortcut : data.shortcuts)
            rows.append(QVariantMap{{"kind", "shortcut"},
                                    {"title", QString::fromStdString(shortcut.name)},
                                    {"key", static_cast<qint64>(shortcut.id.rawValue)}});
        model.append(QVariantMap{{"kind", "submenu"}, {"title", "Shortcuts"}, {"rows", rows}});
        model.append(QVariantMap{{"kind", "divider"}});
    }
    // Every other menu, the main menu too; a loop is allowed, the tray
    // skips a menu already on its own path.
    QVariantList submenus;
    for (const auto& menu : data.menus)
        if (menu.id != shown_.id())
            submenus.append(QVariantMap{{"kind", "submenuRef"},
                                        {"title", QString::fromStdString(menu.name)},
                                        {"key", static_cast<qint64>(menu.id.rawValue)}});
    if (!submenus.isEmpty()) {
        model.append(QVariantMap{{"kind", "submenu"}, {"title", "Submenu"}, {"rows", submenus}});
        model.append(QVariantMap{{"kind", "divider"}});
    }
    for (const auto& category : CommandCatalogue::menuModel(CatalogueVariant::menu)) {
        auto map = category.toMap();
        map["kind"] = "category";
        model.append(map);
    }
    return model;
}

void MenuDetailViewModel::addBuiltInItem(int index) {
    if (!validIndex(index, builtInItems.size())) return;
    editMenu([&](QVMenu& menu) {
        menu.items.push_back(
            {MenuItemType::builtIn, true,
             MenuItemParams::builtIn(builtInItems[static_cast<std::size_t>(index)])});
    });
}

void MenuDetailViewModel::addSeparatorItem() {
    editMenu([](QVMenu& menu) {
        menu.items.push_back({MenuItemType::separator, true, MenuItemParams::separator()});
    });
}

void MenuDetailViewModel::addShortcutItem(qint64 id) {
    editMenu([&](QVMenu& menu) {
        menu.items.push_back(
            {MenuItemType::shortcut, true,
             MenuItemParams::shortcutRef(EntityID(static_cast<std::uint32_t>(id)))});
    });
}

void MenuDetailViewModel::addSubmenuItem(qint64 id) {
    editMenu([&](QVMenu& menu) {
        menu.items.push_back(
            {MenuItemType::submenu, true,
             MenuItemParams::submenuRef(EntityID(static_cast<std::uint32_t>(id)))});
    });
}

void MenuDetailViewModel::addCommandItem(int key) {
    const auto entries = CommandCatalogue::entries(CatalogueVariant::menu);
    if (!current() || !validIndex(key, entries.size())) return;
    const auto& entry = *entries[static_cast<std::size_t>(key)];
    editStore([&](DataStore& store) {
        const EntityID created = CommandCatalogue::addCommand(store, entry);
        shown_.editIn(store, [&](QVMenu& menu) {
            menu.items.push_back({MenuItemType::action, true, MenuItemParams::actionRef(created)});
        });
    });
}

// --- contexts ---------------------------------------------------------------------------

void MenuDetailViewModel::addMenuContext(qint64 id) {
    references_.attachContext(id);
}

// --- launchers --------------------------------------------------------------------------

// --- display options ----------------------------------------------------------------------

void MenuDetailViewModel::setFlag(bool QVMenu::*field, bool on) {
    editMenu([&](QVMenu& menu) { menu.*field = on; });
}

#define QIVRA_MENU_FLAG(getter, setter, field)  \
    bool MenuDetailViewModel::getter() const {  \
        const auto* menu = current();           \
        return menu && menu->field;             \
    }                                           \
    void MenuDetailViewModel::setter(bool on) { \
        setFlag(&QVMenu::field, on);            \
    }
QIVRA_MENU_FLAG(inBar, setInBar, inBar)
QIVRA_MENU_FLAG(imageInBar, setImageInBar, imageInBar)
QIVRA_MENU_FLAG(nameInBar, setNameInBar, nameInBar)
QIVRA_MENU_FLAG(showImage, setShowImage, showImage)
QIVRA_MENU_FLAG(showCombo, setShowCombo, showCombo)
#undef QIVRA_MENU_FLAG

QString MenuDetailViewModel::barSymbolSelection() const {
    const auto* menu = current();
    return menu && menu->barSymbolName ? QString::fromStdString(*menu->barSymbolName) : QString();
}

void MenuDetailViewModel::setBarSymbolSelection(const QString& name) {
    const auto value =
        name.isEmpty() ? std::nullopt : std::optional<std::string>(name.toStdString());
    editMenu([&](QVMenu& menu) { menu.barSymbolName = value; });
}

QVariantList MenuDetailViewModel::barSymbolOptions() const {
    QVariantList options{QVariantMap{{"value", ""}, {"label", "Default"}, {"symbol", ""}}};
    for (const auto& [preset, raw] : coding::RawCoding<MenuBarIconPreset>::cases)
        options.append(QVariantMap{
            {"value", text(raw)}, {"label", text(displayName(preset))}, {"symbol", text(raw)}});
    return options;
}

int MenuDetailViewModel::barSymbolIndex() const {
    const QString selection = barSymbolSelection();
    const auto options = barSymbolOptions();
    for (int i = 0; i < options.size(); ++i)
        if (options[i].toMap().value("value").toString() == selection) return i;
    return -1;
}

bool MenuDetailViewModel::iconPickerShown() const {
    const auto* menu = current();
    return menu && menu->imageInBar && !menu->iconData;
}

}  // namespace qivra::editor
