#include "editor/shortcuts/ShortcutDetailViewModel.h"

#include <QVariantMap>
#include <algorithm>
#include <utility>

#include "editor/action-editors/DefaultActionData.h"
#include "editor/coach-views/GuideBadge.h"
#include "editor/launchers/LauncherRowDetail.h"
#include "editor/shell/EditorNotifications.h"
#include "editor/shell/SidebarRows.h"
#include "engine/TriggerRuntime.h"
#include "models/commands/CommandKinds.h"
#include "models/commands/CommandNaming.h"
#include "models/commands/PluginType.h"
#include "models/store/RecordLookup.h"
#include "models/text/LocalizedContains.h"

namespace qivra::editor {

namespace {

template <class Reference>
void eraseAt(std::vector<Reference>& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.size())) list.erase(list.begin() + index);
}

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariantMap row(const std::string& name, const QString& detail, bool active, bool missing) {
    return {{"name", QString::fromStdString(name)},
            {"detail", detail},
            {"active", active},
            {"missing", missing}};
}

}  // namespace

ShortcutDetailViewModel::ShortcutDetailViewModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)), bridge_(deps_.engine) {
    connect(&bridge_, &EngineBridge::dataStoreChanged, this, &ShortcutDetailViewModel::changed);
    connect(&sheet_, &SheetPresentation::changed, this, &ShortcutDetailViewModel::sheetChanged);
    guideObserver_ =
        deps_.notifications.observe(std::string(EditorNotifications::editorGuideUpdated),
                                    [this](const platform::UserInfo&) { reloadGuide(); });
    reloadGuide();
}

ShortcutDetailViewModel::~ShortcutDetailViewModel() {
    show(std::nullopt);
}

void ShortcutDetailViewModel::show(std::optional<EntityID> shortcutID) {
    if (shortcutID == shortcutID_) return;
    if (sheet_.open()) sheet_.dismiss();
    shortcutID_ = shortcutID;
    selectedCommand_ = -1;
    deps_.engine->editedShortcutID.set(shortcutID);
    Q_EMIT changed();
}

std::optional<Shortcut> ShortcutDetailViewModel::current() const {
    return shortcutID_ ? deps_.engine->dataStore->shortcut(*shortcutID_) : std::nullopt;
}

bool ShortcutDetailViewModel::exists() const {
    return current().has_value();
}

void ShortcutDetailViewModel::editShortcut(const std::function<void(Shortcut&)>& edit) {
    if (!exists()) return;
    deps_.engine->dataStore.edit([&](DataStore& store) {
        if (Shortcut* shortcut = store::firstWithID(store.shortcuts, *shortcutID_)) edit(*shortcut);
    });
    deps_.engine->schedulePersistChanges();
}

QString ShortcutDetailViewModel::name() const {
    const auto shortcut = current();
    return shortcut ? QString::fromStdString(shortcut->name) : QString();
}

void ShortcutDetailViewModel::setName(const QString& name) {
    if (name == this->name()) return;
    editShortcut([&](Shortcut& shortcut) { shortcut.name = name.toStdString(); });
}

bool ShortcutDetailViewModel::active() const {
    const auto shortcut = current();
    return shortcut && shortcut->isActive;
}

void ShortcutDetailViewModel::setActive(bool active) {
    if (active == this->active()) return;
    editShortcut([&](Shortcut& shortcut) { shortcut.isActive = active; });
}

QVariantList ShortcutDetailViewModel::commands() const {
    QVariantList rows;
    const auto shortcut = current();
    if (!shortcut) return rows;
    const DataStore& store = *deps_.engine->dataStore;
    for (const auto& reference : shortcut->actions) {
        const auto action = store.action(reference.actionID);
        QString detail;
        if (reference.runParams && reference.runParams->repeatCount < 0)
            detail = "repeats until stopped";
        else if (reference.runParams && reference.runParams->repeatCount > 1)
            detail = "× " + QString::number(reference.runParams->repeatCount);
        rows.append(action ? row(action->name, detail, reference.isActive, false)
                           : row("Missing action", detail, reference.isActive, true));
    }
    return rows;
}

void ShortcutDetailViewModel::selectCommand(int index) {
    if (index == selectedCommand_) return;
    selectedCommand_ = index;
    Q_EMIT changed();
}

QVariantList ShortcutDetailViewModel::launchers() const {
    QVariantList rows;
    const auto shortcut = current();
    if (!shortcut) return rows;
    const auto found =
        store::firstWithIDs(deps_.engine->dataStore->launchers, referencedIDs(shortcut->launchers));
    for (const auto& reference : shortcut->launchers) {
        const Launcher* launcher = found.at(reference.launcherID);
        if (!launcher) {
            rows.append(row("Missing launcher", {}, reference.isActive, true));
            continue;
        }
        // What fires it, or that nothing does here.
        const QString detail = TriggerRuntime::isWired(launcher->trigger)
                                   ? QString::fromStdString(launcherRowDetail(
                                         launcher->trigger,
                                         [this](const std::string& path) {
                                             return applicationName(path, deps_.workspace);
                                         }))
                                   : qText(TriggerRuntime::doesNotFire);
        rows.append(
            row(menuDisplayName(launcher->trigger, deps_.keys), detail, reference.isActive, false));
    }
    return rows;
}

QVariantList ShortcutDetailViewModel::contexts() const {
    QVariantList rows;
    const auto shortcut = current();
    if (!shortcut) return rows;
    const auto found =
        store::firstWithIDs(deps_.engine->dataStore->contexts, referencedIDs(shortcut->contexts));
    for (const auto& reference : shortcut->contexts) {
        const Context* context = found.at(reference.contextID);
        rows.append(context ? row(context->name, {}, reference.isActive, false)
                            : row("Missing context", {}, reference.isActive, true));
    }
    return rows;
}

QVariantList ShortcutDetailViewModel::commandGroups(const QString& search) const {
    const auto types = allPluginTypes();
    const std::string wanted = search.toStdString();
    QVariantList groups;
    for (const CommandKind& kind : qivra::commandKinds()) {
        const auto type = std::find_if(types.begin(), types.end(), [&](PluginType t) {
            return pluginClass(t) == kind.pluginClass;
        });
        if (type == types.end()) continue;
        const std::string title = CommandNaming::suggestedName(kind.pluginClass, {});
        if (!wanted.empty() && !localizedCaseInsensitiveContains(title, wanted) &&
            !localizedCaseInsensitiveContains(kind.help, wanted))
            continue;
        const QVariantMap row{{"kind", static_cast<int>(type - types.begin())},
                              {"title", QString::fromStdString(title)},
                              {"symbol", qText(kind.symbol)},
                              {"help", qText(kind.help)},
                              {"refusal", qText(kind.linuxRefusal)}};
        if (groups.isEmpty() || groups.back().toMap()["title"] != qText(kind.group))
            groups.append(QVariantMap{{"title", qText(kind.group)},
                                      {"symbol", qText(kind.symbol)},
                                      {"kinds", QVariantList{}}});
        auto group = groups.back().toMap();
        auto kinds = group["kinds"].toList();
        kinds.append(row);
        group["kinds"] = kinds;
        groups.back() = group;
    }
    return groups;
}

QStringList ShortcutDetailViewModel::launcherMenuItems() const {
    return {"Hotkey…", "Date/Time…", "Application…",
            "USB… (" + qText(TriggerRuntime::doesNotFire) + ")"};
}

// --- guide ------------------------------------------------------------------------------

void ShortcutDetailViewModel::reloadGuide() {
    guide_ = deps_.links.activeGuide();
    Q_EMIT changed();
}

bool ShortcutDetailViewModel::guideVisible() const {
    return guide_ && shortcutID_ && guide_->shortcutID == *shortcutID_ && exists();
}

namespace {
EditorGuideProgress progressOf(const std::optional<Shortcut>& shortcut, bool configuringHotkey) {
    return EditorGuideState::progress(shortcut && !shortcut->launchers.empty(), configuringHotkey,
                                      false);
}
}  // namespace

QVariantMap ShortcutDetailViewModel::guideBadge() const {
    return guideVisible()
               ? GuideBadge::of(progressOf(current(), hotkeySheet_ != nullptr)).toVariantMap()
               : QVariantMap();
}

QString ShortcutDetailViewModel::guideDetail() const {
    return guideVisible()
               ? QString::fromStdString(progressOf(current(), hotkeySheet_ != nullptr).detail)
               : QString();
}

QString ShortcutDetailViewModel::guideTarget() const {
    return guideVisible() ? QString::fromStdString(std::string(
                                rawValue(progressOf(current(), hotkeySheet_ != nullptr).target)))
                          : QString();
}

void ShortcutDetailViewModel::saveAndActivate() {
    deps_.notifications.post(EditorNotifications::saveAndActivateRequested);
}

// --- sheets -----------------------------------------------------------------------------

void ShortcutDetailViewModel::present(const QString& kind, const QString& title) {
    const QVariantMap item{{"kind", kind}, {"title", title}};
    sheet_.present(item, deps_.pointerPosition(),
                   deps_.engine->dataStore->preferences->dontAnimateWindow);
    Q_EMIT sheetsChanged();
}

LauncherSheetDependencies ShortcutDetailViewModel::launcherSheetDependencies() {
    return {deps_.engine, deps_.alerts, deps_.workspace, deps_.manual,
            [this] { sheet_.dismiss(); }};
}

void ShortcutDetailViewModel::sheetChanged() {
    // Only a sheet that closes; presenting changes the origin first.
    const bool closed = sheetWasOpen_ && !sheet_.open();
    sheetWasOpen_ = sheet_.open();
    if (!closed) return;
    // Every disappearance of the command sheet commits again.
    if (commandSheet_) commandSheet_->disappeared();
    // A recorder that leaves the screen stops at once.
    if (hotkeySheet_) hotkeySheet_->form()->disappeared();
    if (launcherEditSheet_ && launcherEditSheet_->form()) launcherEditSheet_->form()->disappeared();
    const std::initializer_list<QObject*> models{
        commandSheet_.release(),    repetitionSheet_.release(),  hotkeySheet_.release(),
        addContextSheet_.release(), dateSheet_.release(),        appSheet_.release(),
        usbSheet_.release(),        launcherEditSheet_.release()};
    const bool had = std::any_of(models.begin(), models.end(), [](QObject* m) { return m; });
    // Dropped on the next turn: the sheet may be closing from its own button.
    for (QObject* model : models)
        if (model) {
            // Ours until then: gone with this view at the latest, never after the engine.
            model->setParent(this);
            model->deleteLater();
        }
    if (had) {
        Q_EMIT sheetsChanged();
        Q_EMIT changed();
    }
}

void ShortcutDetailViewModel::showAddCommand() {
    if (exists()) present("addCommand", "Add Command");
}

void ShortcutDetailViewModel::addCommand(int kind) {
    const auto types = allPluginTypes();
    if (!exists() || kind < 0 || kind >= static_cast<int>(types.size())) return;
    const std::string pluginClassName(pluginClass(types[static_cast<std::size_t>(kind)]));
    // A kind that always refuses on Linux is listed, not offered.
    if (!qivra::linuxRefusal(pluginClassName, "").empty()) return;
    EntityID created{};
    const std::uint32_t counterBefore = deps_.engine->dataStore->nextActionID;
    try {
        deps_.engine->dataStore.edit([&](DataStore& store) {
            Action action{.id = store.nextAction(), .pluginClass = pluginClassName};
            action.data = defaultActionData(pluginClassName);
            action.name =
                CommandNaming::nameForNewCommand(action.id, action.pluginClass, action.data,
                                                 std::as_const(store.preferences)->suggestNameNew);
            created = action.id;
            store.linkAction(std::move(action), *shortcutID_);
        });
    } catch (const IdentifierExhausted& error) {
        if (sheet_.open()) sheet_.dismiss();
        deps_.alerts.showNothingCreated(error.what());
        return;
    }
    deps_.engine->schedulePersistChanges();
    selectedCommand_ = static_cast<int>(current()->actions.size()) - 1;
    if (sheet_.open()) sheet_.dismiss();
    editCommand(selectedCommand_);
    // Cancel takes the new command back: the shortcut and the counter are
    // left as they were before the sheet.
    if (!commandSheet_) return;
    commandSheet_->onCancel([this, created, counterBefore, shortcut = *shortcutID_] {
        deps_.engine->dataStore.edit([&](DataStore& store) {
            store.unlinkAction(created, shortcut);
            if (store.nextActionID == created.rawValue + 1) store.nextActionID = counterBefore;
        });
        deps_.engine->schedulePersistChanges();
        selectedCommand_ = -1;
        Q_EMIT changed();
    });
}

void ShortcutDetailViewModel::editCommand(int index) {
    const auto shortcut = current();
    if (!shortcut || index < 0 || index >= static_cast<int>(shortcut->actions.size())) return;
    const EntityID actionID = shortcut->actions[static_cast<std::size_t>(index)].actionID;
    if (!deps_.engine->dataStore->action(actionID)) return;
    selectedCommand_ = index;
    commandSheet_ = std::make_unique<ActionEditorSheetModel>(
        ActionEditorSheetModel::Dependencies{deps_.engine, deps_.loop, deps_.loop,
                                             [engine = std::weak_ptr<QVEngine>(deps_.engine)] {
                                                 if (auto live = engine.lock())
                                                     live->commitPendingEditsAndPersist();
                                             },
                                             [this] { sheet_.dismiss(); }, deps_.forms},
        actionID);
    present("command");
}

void ShortcutDetailViewModel::removeCommand(int index) {
    const auto shortcut = current();
    if (!shortcut || index < 0 || index >= static_cast<int>(shortcut->actions.size())) return;
    const EntityID actionID = shortcut->actions[static_cast<std::size_t>(index)].actionID;
    deps_.engine->dataStore.edit(
        [&](DataStore& store) { store.unlinkAction(actionID, *shortcutID_); });
    deps_.engine->schedulePersistChanges();
    selectedCommand_ = -1;
    Q_EMIT changed();
}

void ShortcutDetailViewModel::moveCommand(int index, int by) {
    const auto shortcut = current();
    if (!shortcut) return;
    const int size = static_cast<int>(shortcut->actions.size());
    const int target = index + by;
    if (index < 0 || index >= size || target < 0 || target >= size) return;
    editShortcut([&](Shortcut& edited) {
        std::swap(edited.actions[static_cast<std::size_t>(index)],
                  edited.actions[static_cast<std::size_t>(target)]);
    });
    // The selection stays on the command it was on.
    if (selectedCommand_ == index)
        selectedCommand_ = target;
    else if (selectedCommand_ == target)
        selectedCommand_ = index;
    Q_EMIT changed();
}

void ShortcutDetailViewModel::setCommandActive(int index, bool active) {
    editShortcut([&](Shortcut& shortcut) {
        if (index >= 0 && index < static_cast<int>(shortcut.actions.size()))
            shortcut.actions[static_cast<std::size_t>(index)].isActive = active;
    });
}

void ShortcutDetailViewModel::editRepetition(int index) {
    const auto shortcut = current();
    if (!shortcut || index < 0 || index >= static_cast<int>(shortcut->actions.size())) return;
    repetitionSheet_ = std::make_unique<RepetitionSheetModel>(deps_.engine, *shortcutID_, index,
                                                              [this] { sheet_.dismiss(); });
    present("repetition", "Repeat Command");
}

void ShortcutDetailViewModel::addLauncher(int item) {
    if (!exists()) return;
    switch (item) {
        case 0:
            hotkeySheet_ = std::make_unique<HotkeyTriggerSheetModel>(
                HotkeyTriggerSheetModel::Dependencies{
                    deps_.engine, deps_.recorderKeys, deps_.alerts, deps_.keys, deps_.links,
                    deps_.notifications, deps_.manual, [this] { sheet_.dismiss(); }},
                *shortcutID_);
            present("hotkey", "Trigger: Keyboard Event");
            Q_EMIT changed();
            return;
        case 1:
            dateSheet_ = std::make_unique<DateTimeTriggerSheetModel>(launcherSheetDependencies(),
                                                                     *shortcutID_);
            present("date", "Trigger: Date/Time Event");
            return;
        case 2:
            appSheet_ = std::make_unique<AppTriggerSheetModel>(
                launcherSheetDependencies(), deps_.filePanels, deps_.applicationsFolder,
                *shortcutID_);
            present("application", "Trigger: Application Event");
            return;
        case 3:
            usbSheet_ =
                std::make_unique<USBTriggerSheetModel>(launcherSheetDependencies(), *shortcutID_);
            present("usb", "Trigger: USB Device Event");
            return;
        default:
            return;
    }
}

void ShortcutDetailViewModel::editLauncher(int index) {
    const auto shortcut = current();
    if (!shortcut || index < 0 || index >= static_cast<int>(shortcut->launchers.size())) return;
    const auto launcher = deps_.engine->dataStore->launcher(
        shortcut->launchers[static_cast<std::size_t>(index)].launcherID);
    if (!launcher) return;
    launcherEditSheet_ = std::make_unique<LauncherEditSheetModel>(
        LauncherEditSheetModel::Dependencies{
            deps_.recorderKeys, deps_.engine->hotkeyRecording(), deps_.alerts, deps_.keys,
            [this](const Launcher& edited) { saveLauncher(edited); }, [this] { sheet_.dismiss(); }},
        *launcher);
    present("editLauncher", "Edit Launcher");
}

void ShortcutDetailViewModel::removeLauncher(int index) {
    editShortcut([&](Shortcut& shortcut) { eraseAt(shortcut.launchers, index); });
}

void ShortcutDetailViewModel::saveLauncher(const Launcher& launcher) {
    deps_.engine->dataStore.edit([&](DataStore& store) {
        if (Launcher* found = store::firstWithID(store.launchers, launcher.id)) *found = launcher;
    });
    deps_.engine->noteDataStoreEdited();
}

void ShortcutDetailViewModel::addContext() {
    if (!exists()) return;
    addContextSheet_ = std::make_unique<AddContextSheetModel>(
        AddContextSheetModel::Dependencies{deps_.engine, deps_.alerts, deps_.filePanels,
                                           deps_.applicationsFolder, deps_.workspace,
                                           [this] { sheet_.dismiss(); }},
        *shortcutID_);
    present("addContext", "Add Context");
}

void ShortcutDetailViewModel::removeContext(int index) {
    editShortcut([&](Shortcut& shortcut) { eraseAt(shortcut.contexts, index); });
}

}  // namespace qivra::editor
