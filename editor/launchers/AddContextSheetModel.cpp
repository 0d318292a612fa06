#include "editor/launchers/AddContextSheetModel.h"

#include "editor/action-editors/BrowseRows.h"
#include "editor/shell/SidebarRows.h"
#include "editor/shortcuts/ShortcutEditing.h"

namespace qivra::editor {

AddContextSheetModel::AddContextSheetModel(Dependencies dependencies, EntityID shortcutID,
                                           QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)), shortcutID_(shortcutID) {}

QStringList AddContextSheetModel::conditions() {
    // In the raw values' order.
    return {"Any App Activated", "App Activated", "App Deactivated", "App Running",
            "App Not Running"};
}

void AddContextSheetModel::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    Q_EMIT changed();
}

void AddContextSheetModel::setContextType(int type) {
    if (type < 0 || type >= conditions().size() || type == contextType_) return;
    // Back on "Any App Activated" the row hides; a path already given stays.
    contextType_ = type;
    Q_EMIT changed();
}

void AddContextSheetModel::setAppPath(const QString& path) {
    if (path == appPath_) return;
    appPath_ = path;
    Q_EMIT changed();
}

void AddContextSheetModel::chooseApplication() {
    // The sheet may close while the chooser is open.
    editor::chooseApplication(
        deps_.filePanels, deps_.applicationsFolder,
        [this, alive = std::weak_ptr(alive_)](const std::string& path) {
            if (alive.expired()) return;
            if (name_.isEmpty())
                name_ = QString::fromStdString(applicationName(path, deps_.workspace));
            appPath_ = QString::fromStdString(path);
            Q_EMIT changed();
        });
}

void AddContextSheetModel::add() {
    if (!addEnabled()) return;
    Context context{.name = name_.toStdString(),
                    .contextType = static_cast<ContextType>(contextType_)};
    if (!appPath_.isEmpty()) context.applicationPath = appPath_.toStdString();
    try {
        // A shortcut gone from the store gets no reference; the context is
        // still added.
        deps_.engine->dataStore.edit(
            [&](DataStore& store) { editor::addContext(store, std::move(context), shortcutID_); });
    } catch (const IdentifierExhausted& error) {
        deps_.alerts.showNothingCreated(error.what());
        return;
    }
    deps_.engine->noteDataStoreEdited();
    if (deps_.dismiss) deps_.dismiss();
}

void AddContextSheetModel::cancel() {
    if (deps_.dismiss) deps_.dismiss();
}

}  // namespace qivra::editor
