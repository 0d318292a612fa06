// The editor window's commands on the store: the toolbar's, the workspace's
// and the sidebar's.
#include <QPointer>
#include <algorithm>

#include "editor/preferences/LegacyMigrationReportData.h"
#include "editor/shell/BundleExport.h"
#include "editor/shell/EditorNotifications.h"
#include "editor/shell/EditorViewModel.h"
#include "editor/shell/ImportPreviewData.h"
#include "editor/shortcuts/ShortcutEditing.h"
#include "engine/sharing/ImportExport.h"
#include "platform/text/Counted.h"

namespace qivra::editor {

// --- workspace ------------------------------------------------------------------------

void EditorViewModel::createNewItem() {
    // The lists' own "+": the new item is selected.
    if (tab_ == MainTab::shortcuts) {
        shortcutList_->newShortcut();
        return;
    }
    if (tab_ == MainTab::menus) {
        menuList_->newMenu();
        return;
    }
    try {
        deps_.engine->dataStore.edit([](DataStore& store) {
            store.palettes.push_back(store.makePalette("New Palette", {}));
        });
    } catch (const IdentifierExhausted& error) {
        showIdentifierExhausted(error);
    }
}

void EditorViewModel::requestDeleteSelected() {
    deps_.notifications.post(EditorNotifications::deleteSelected);
}

void EditorViewModel::requestEditSelected() {
    deps_.notifications.post(EditorNotifications::editSelected);
}

void EditorViewModel::requestDuplicateSelected() {
    deps_.notifications.post(EditorNotifications::duplicateSelected);
}

// --- toolbar ------------------------------------------------------------------------------

bool EditorViewModel::engineRunning() const {
    return *deps_.engine->isRunning;
}

QString EditorViewModel::engineLabel() const {
    return engineRunning() ? "Stop Engine" : "Start Engine";
}

QString EditorViewModel::engineHelp() const {
    const QString state = engineRunning() ? "Engine is running — click to stop"
                                          : "Engine is stopped — click to start";
    return deps_.sessionLimit ? state + ". " + sessionLimit() : state;
}

QString EditorViewModel::sessionLimit() const {
    return QString::fromStdString(deps_.sessionLimit.value_or(""));
}

void EditorViewModel::toggleEngine() {
    if (engineRunning())
        deps_.engine->stop();
    else
        deps_.engine->start();
}

bool EditorViewModel::guideStepCondition() const {
    if (!guide_) return false;
    const auto shortcut = store().shortcut(guide_->shortcutID);
    return shortcut && !shortcut->launchers.empty();
}

QString EditorViewModel::itemWord() const {
    switch (tab_) {
        case MainTab::menus:
            return "menu";
        case MainTab::palettes:
            return "palette";
        case MainTab::shortcuts:
            break;
    }
    return "shortcut";
}

QString EditorViewModel::importHelp() const {
    return tab_ == MainTab::shortcuts ? "Import shortcuts from a .qvex or .json file"
                                      : "Import Qivra data";
}

QString EditorViewModel::exportHelp() const {
    return tab_ == MainTab::shortcuts ? "Export selected shortcuts" : "Export Qivra data";
}

void EditorViewModel::runItemCommand(const QString& command) {
    std::function<void()> run;
    if (command == "create")
        run = [this] { createNewItem(); };
    else if (command == "delete")
        run = [this] { requestDeleteSelected(); };
    else if (command == "edit")
        run = [this] { requestEditSelected(); };
    else if (command == "duplicate")
        run = [this] { requestDuplicateSelected(); };
    else
        return;
    if (selected_ == SidebarSelection::showAllItems()) {
        run();
        return;
    }
    select(SidebarSelection::showAllItems());
    displayedAux_.reset();
    later(std::move(run));
}

EditorDataCommands::Window EditorViewModel::dataWindow() {
    const std::weak_ptr<bool> alive = alive_;
    // Each runs only while this window exists.
    const auto guarded = [alive](auto body) {
        return [alive, body](auto&&... arguments) {
            if (alive.lock()) body(std::forward<decltype(arguments)>(arguments)...);
        };
    };
    return {deps_.filePanels,
            guarded([this](const std::string& message) { showImportResult(message); }),
            guarded([this](platform::Alert alert) { alerts_.show(std::move(alert)); }),
            guarded([this] {
                showImportPreview_ = true;
                Q_EMIT changed();
            }),
            guarded([this] {
                showLegacyReport_ = true;
                Q_EMIT changed();
            })};
}

void EditorViewModel::importDataFiles() {
    deps_.data.importDataFiles(dataWindow());
}

void EditorViewModel::confirmPendingImport(bool turnOnShortcuts, const QString& duplicates) {
    showImportPreview_ = false;
    deps_.data.confirmPendingImport(
        dataWindow(), turnOnShortcuts,
        duplicates == QLatin1String("replace")    ? DuplicateShortcuts::replace
        : duplicates == QLatin1String("keepBoth") ? DuplicateShortcuts::keepBoth
                                                  : DuplicateShortcuts::skip);
    Q_EMIT changed();
}

void EditorViewModel::cancelPendingImport() {
    showImportPreview_ = false;
    deps_.data.cancelPendingImport();
    Q_EMIT changed();
}

void EditorViewModel::dismissImportPreview() {
    if (!showImportPreview_) return;
    showImportPreview_ = false;
    Q_EMIT changed();
}

void EditorViewModel::dismissLegacyMigrationReport() {
    if (!showLegacyReport_) return;
    showLegacyReport_ = false;
    Q_EMIT changed();
}

QVariantMap EditorViewModel::importPreview() const {
    const auto& pending = deps_.data.pendingImport();
    if (!pending) return {};
    return importPreviewData(pending->preview, pending->files.size(), pending->notImportable(),
                             pending->overlap, [this](const HotkeyTrigger& hotkey) {
                                 return deps_.keys.displayString(hotkey.keycode, hotkey.modifiers);
                             });
}

QVariantMap EditorViewModel::legacyMigrationReport() const {
    const auto& detail = deps_.data.legacyMigrationDetail();
    return detail ? legacyMigrationReportData(*detail) : QVariantMap();
}

QString EditorViewModel::legacyMigrationSummary() const {
    const auto& detail = deps_.data.legacyMigrationDetail();
    return detail ? QString::fromStdString(detail->fullSummary()) : QString();
}

void EditorViewModel::exportAllData() {
    // In the Shortcuts tab the list exports its selection, without this panel.
    if (tab_ == MainTab::shortcuts) {
        deps_.notifications.post(EditorNotifications::exportSelected);
        return;
    }
    // The window may close while the panel is open.
    const QPointer<EditorViewModel> self(this);
    exportBundle(deps_.filePanels, deps_.queue,
                 {"Export Qivra Data", "Qivra-export.qvex",
                  [self]() -> std::optional<std::string> {
                      if (!self) return std::nullopt;
                      return ImportExport::exportAll(self->store(), self->deps_.queue.now());
                  },
                  [self](const std::string& reason) {
                      if (self) self->showImportResult("Export failed: " + reason);
                  }});
}

void EditorViewModel::importLegacyData() {
    deps_.data.importLegacyData(dataWindow());
}

void EditorViewModel::loadStarterExamples() {
    deps_.data.loadStarterExamples(dataWindow());
}

// --- sidebar ------------------------------------------------------------------------------

ApplicationIconLookup EditorViewModel::sidebarIcon() const {
    return [this](const std::string& path) { return deps_.workspace.iconName(path).value_or(""); };
}

void EditorViewModel::rebuildSidebar() {
    sidebarRows_.rebuild(store(), expandedGroups_, sidebarIcon());
}

void EditorViewModel::toggleGroup(int contextType) {
    const auto type = static_cast<ContextType>(contextType);
    if (!expandedGroups_.erase(type)) expandedGroups_.insert(type);
    rebuildSidebar();
}

void EditorViewModel::addContext(ContextType type, const std::string& name) {
    try {
        EntityID id;
        deps_.engine->dataStore.edit([&](DataStore& store) {
            id = editor::addContext(store, Context{.name = name, .contextType = type});
        });
        select(SidebarSelection::context(id));
    } catch (const IdentifierExhausted& error) {
        showIdentifierExhausted(error);
    }
}

QStringList EditorViewModel::addContextItems() const {
    QStringList items;
    for (const ContextType type : groupedContextTypes())
        items.append(QString::fromUtf8(contextKind(type).addItem.data()));
    return items;
}

void EditorViewModel::addContextOfItem(int index) {
    const auto& types = groupedContextTypes();
    if (index < 0 || index >= static_cast<int>(types.size())) return;
    const auto& kind = contextKind(types[static_cast<std::size_t>(index)]);
    addContext(kind.type, std::string(kind.newName));
}

void EditorViewModel::editUniversalContext() {
    for (const auto& context : store().contexts) {
        if (context.contextType != ContextType::anyAppActivated) continue;
        openContextSheet(context.id);
        return;
    }
    try {
        EntityID id;
        deps_.engine->dataStore.edit([&](DataStore& store) {
            id = editor::addContext(
                store, Context{.name = "Universal", .contextType = ContextType::anyAppActivated});
        });
        openContextSheet(id);
    } catch (const IdentifierExhausted& error) {
        showIdentifierExhausted(error);
    }
}

void EditorViewModel::editContext(const QString& key) {
    const auto selection = selectionFromKey(key.toStdString());
    if (selection && selection->contextID()) openContextSheet(*selection->contextID());
}

void EditorViewModel::openContextSheet(EntityID id) {
    // Bound by identifier: a list that changes under the sheet never turns
    // it onto another context.
    auto model = std::make_unique<ContextDetailSheetModel>(
        ContextDetailSheetModel::Dependencies{deps_.engine, deps_.filePanels,
                                              deps_.applicationsFolder, deps_.workspace,
                                              deps_.manual, [this] { contextSheet_.dismiss(); }},
        id);
    if (!model->exists()) return;
    if (contextSheet_.open()) contextSheet_.dismiss();
    contextSheetModel_ = std::move(model);
    Q_EMIT contextSheetModelChanged();
    contextSheet_.present(QVariant::fromValue(id.rawValue), deps_.pointerPosition(),
                          store().preferences->dontAnimateWindow);
}

void EditorViewModel::contextSheetClosed() {
    // Only a sheet that closes; presenting changes the origin first.
    const bool closed = contextSheetWasOpen_ && !contextSheet_.open();
    contextSheetWasOpen_ = contextSheet_.open();
    if (!closed || !contextSheetModel_) return;
    // Dropped on the next turn: the sheet may be closing from its own button.
    ContextDetailSheetModel* model = contextSheetModel_.release();
    model->setParent(this);
    model->deleteLater();
    Q_EMIT contextSheetModelChanged();
}

std::vector<SidebarSelection> EditorViewModel::sidebarSelectionOrder() const {
    return editor::sidebarSelectionOrder(store());
}

void EditorViewModel::deleteContext(EntityID id) {
    const SidebarSelection next = selectionAfterDeleting(sidebarSelectionOrder(), id);
    deps_.engine->dataStore.edit([id](DataStore& store) {
        erase_if(store.contexts, [id](const Context& context) { return context.id == id; });
    });
    select(next);
    deps_.engine->persistChanges();
}

void EditorViewModel::deleteContextOfKey(const QString& key) {
    const auto selection = selectionFromKey(key.toStdString());
    if (selection && selection->contextID()) deleteContext(*selection->contextID());
}

void EditorViewModel::deleteSelectedContext() {
    if (const auto id = footerContextID()) deleteContext(*id);
}

QString EditorViewModel::contextsCountText() const {
    return QString::fromStdString(
        platform::counted(static_cast<std::int64_t>(store().contexts.size()), "context"));
}

bool EditorViewModel::deleteContextEnabled() const {
    return footerContextID().has_value();
}

}  // namespace qivra::editor
