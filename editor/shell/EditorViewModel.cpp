#include "editor/shell/EditorViewModel.h"

#include "editor/shortcuts/HotkeyConflicts.h"

#include <array>

#include "editor/shell/AppVersion.h"
#include "editor/shell/EditorNotifications.h"
#include "editor/shell/HelpTargets.h"
#include "platform/text/Counted.h"
#include "platform/text/Joined.h"
#include "platform/text/Trim.h"

namespace qivra::editor {

namespace {

QVariantMap helpMap(const HelpTarget& help) {
    QStringList details;
    for (const auto& line : help.details)
        details.append(QString::fromStdString(line));
    return {{"identifier", QString::fromStdString(help.identifier)},
            {"title", QString::fromStdString(help.title)},
            {"summary", QString::fromStdString(help.summary)},
            {"details", details},
            {"coachPrompt", QString::fromStdString(help.coachPrompt)}};
}

}  // namespace

EditorViewModel::EditorViewModel(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      deps_(std::move(dependencies)),
      bridge_(deps_.engine),
      deletions_(deps_.engine) {
    deletions_.onChange = [this] { Q_EMIT changed(); };
    if (deps_.teach)
        teach_ = std::make_unique<TeachViewModel>(*deps_.teach, deps_.engine, alerts_,
                                                  deps_.notifications, deps_.router);
    if (deps_.skills)
        skills_ = std::make_unique<SkillsViewModel>(*deps_.skills, deps_.engine, alerts_,
                                                    deps_.filePanels, deps_.queue);
    guidance_ = std::make_unique<EditorCoachGuidance>(
        *this, deps_.engine, deps_.defaults, deps_.queue, deps_.notifications, deps_.guidance);
    connect(guidance_.get(), &EditorCoachGuidance::changed, this, &EditorViewModel::changed);
    connect(&contextSheet_, &SheetPresentation::changed, this,
            &EditorViewModel::contextSheetClosed);
    shortcutList_ = std::make_unique<ShortcutListViewModel>(ShortcutListViewModel::Dependencies{
        deps_.engine, deps_.notifications, deps_.links, alerts_,
        [keys = deps_.keys](const HotkeyTrigger& hotkey) {
            return keys.displayString(hotkey.keycode, hotkey.modifiers);
        },
        deps_.filePanels, deps_.queue});
    shortcutDetail_ =
        std::make_unique<ShortcutDetailViewModel>(ShortcutDetailViewModel::Dependencies{
            deps_.engine, deps_.notifications, deps_.queue, deps_.links, alerts_,
            deps_.recorderKeys, deps_.keys, deps_.pointerPosition, deps_.filePanels,
            deps_.applicationsFolder, deps_.workspace, deps_.manual, formSeams()});
    connect(shortcutList_.get(), &ShortcutListViewModel::changed, this, [this] {
        const qint64 id = shortcutList_->detailShortcutID();
        shortcutDetail_->show(id < 0 ? std::nullopt
                                     : std::optional<EntityID>(static_cast<std::uint32_t>(id)));
    });
    connect(shortcutList_.get(), &ShortcutListViewModel::editNameRequested, shortcutDetail_.get(),
            &ShortcutDetailViewModel::focusNameRequested);
    connect(shortcutList_.get(), &ShortcutListViewModel::revealRequested, this, [this] {
        if (footerContextID()) select(SidebarSelection::showAllItems());
        setSearchText({});
    });
    makeMenuViews();
    makePaletteViews();
    if (deps_.speech) speech_ = std::make_unique<SpeechPanelModel>(*deps_.speech);
    if (deps_.pointerHelp)
        residentPanel_ = std::make_unique<ResidentPanelModel>(ResidentPanelModel::Dependencies{
            *deps_.pointerHelp, deps_.observation, deps_.queue,
            [this](const std::string& prompt) { askCoach(QString::fromStdString(prompt)); },
            [this] { openPreferencesWindow(PreferencesTab::general); },
            [this] { deps_.defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, false); }});
    connect(this, &EditorViewModel::changed, this, &EditorViewModel::syncShortcutViews);
    syncShortcutViews();
    connect(&bridge_, &EngineBridge::dataStoreChanged, this, [this] {
        if (!sidebarRows_.refreshContexts(store(), sidebarIcon())) rebuildSidebar();
        guidance_->radarInputsChanged();
        Q_EMIT changed();
    });
    connect(&bridge_, &EngineBridge::runningChanged, this, [this] {
        guidance_->radarInputsChanged();
        Q_EMIT changed();
    });
    connect(&alerts_, &AlertModel::changed, this, &EditorViewModel::changed);
    promptSubscription_ = deps_.engine->pendingCoachPrompt.stream().subscribe(
        [this](const auto&) { Q_EMIT changed(); });
    auto& center = deps_.notifications;
    observers_.push_back(
        center.observe(EditorNotifications::openEditorRequested,
                       [this](const platform::UserInfo&) { handleOpenEditorRequested(); }));
    observers_.push_back(center.observe(EditorNotifications::editorGuideUpdated,
                                        [this](const platform::UserInfo&) { reloadGuide(); }));
    observers_.push_back(center.observe(EditorNotifications::saveAndActivateRequested,
                                        [this](const platform::UserInfo&) { saveAndActivate(); }));
    observers_.push_back(center.observe(
        CanvasManager::showCanvasSection,
        [this](const platform::UserInfo&) { select(SidebarSelection::area(AuxSection::canvas)); }));
    guideSignsWatch_ = std::make_unique<platform::UserDefaultsWatch>(
        deps_.defaults, deps_.queue,
        std::set<std::string>{std::string(AppPreferenceKeys::showGuideSignsInEditor)},
        [this](const std::string&) {
            // One redraw: the guidance's own when its notice changed.
            if (!guidance_->refreshRadarNotice()) Q_EMIT changed();
        });
    rebuildSidebar();
}

void EditorViewModel::makeMenuViews() {
    const auto menusEdited = [engine = std::weak_ptr<QVEngine>(deps_.engine)] {
        if (auto live = engine.lock()) live->noteMenusEdited();
    };
    menuList_ = std::make_unique<MenuListViewModel>(MenuListViewModel::Dependencies{
        deps_.engine, deps_.notifications, alerts_, deps_.keys, menusEdited});
    menuDetail_ = std::make_unique<MenuDetailViewModel>(MenuDetailViewModel::Dependencies{
        deps_.engine, deps_.queue, alerts_, deps_.recorderKeys, deps_.keys, deps_.filePanels,
        deps_.pointerPosition, menusEdited, formSeams()});
    connect(menuList_.get(), &MenuListViewModel::changed, this, [this] {
        if (menuList_->selectedID() != menuDetail_->menuID())
            menuDetail_->show(menuList_->selectedID());
    });
    connect(menuList_.get(), &MenuListViewModel::editNameRequested, menuDetail_.get(),
            &MenuDetailViewModel::focusNameRequested);
}

void EditorViewModel::makePaletteViews() {
    const auto palettesEdited = [engine = std::weak_ptr<QVEngine>(deps_.engine)] {
        if (auto live = engine.lock()) live->notePalettesEdited();
    };
    paletteList_ = std::make_unique<PaletteListViewModel>(PaletteListViewModel::Dependencies{
        deps_.engine, deps_.notifications, alerts_, deps_.keys, palettesEdited});
    paletteDetail_ = std::make_unique<PaletteDetailViewModel>(PaletteDetailViewModel::Dependencies{
        deps_.engine, deps_.queue, alerts_, deps_.recorderKeys, deps_.keys, deps_.workspace,
        deps_.pointerPosition, palettesEdited, formSeams()});
    connect(paletteList_.get(), &PaletteListViewModel::changed, this, [this] {
        if (paletteList_->selectedID() != paletteDetail_->paletteID())
            paletteDetail_->show(paletteList_->selectedID());
    });
    connect(paletteList_.get(), &PaletteListViewModel::editNameRequested, paletteDetail_.get(),
            &PaletteDetailViewModel::focusNameRequested);
}

FormSeams EditorViewModel::formSeams() {
    auto seams = deps_.forms;
    seams.workspace = &deps_.workspace;
    seams.clock = &deps_.queue;
    seams.recorderKeys = &deps_.recorderKeys;
    seams.recording = &deps_.engine->hotkeyRecording();
    seams.keys = &deps_.keys;
    seams.alerts = &alerts_;
    return seams;
}

EditorViewModel::~EditorViewModel() {
    deps_.engine->pendingCoachPrompt.stream().unsubscribe(promptSubscription_);
    // Files waiting in this window's preview go with it.
    deps_.data.cancelPendingImport();
}

void EditorViewModel::appeared() {
    // The opener outlives this window: it uses only what the program keeps.
    deps_.router.install([&defaults = deps_.defaults, &windows = deps_.windows,
                          show = deps_.showPreferencesWindow](PreferencesTab tab) {
        editor::openPreferencesWindow(defaults, windows, show, tab);
    });
    guidance_->appeared();
    guide_ = deps_.links.activeGuide();
    if (residentPanel_) residentPanel_->setGuideActive(guide_.has_value());
    guidance_->publishEditorObservation();
    guidance_->refreshRadarNotice();
    showRequestedArea();
    consumePendingDeepLink();
    offerOnboarding();
    Q_EMIT changed();
}

void EditorViewModel::offerOnboarding() {
    auto& defaults = deps_.defaults;
    if (!deps_.onboarding || onboarding_ ||
        defaults.boolValue(AppPreferenceKeys::hasCompletedOnboarding))
        return;
    // Stored before it shows: a crash or a quit never offers it twice.
    defaults.setValue(AppPreferenceKeys::hasCompletedOnboarding, true);
    onboarding_ =
        std::make_unique<OnboardingModel>(*deps_.onboarding, deps_.engine->lastMigrationDetail());
}

// --- state ---------------------------------------------------------------------------

const DataStore& EditorViewModel::store() const {
    return deps_.engine->dataStore.value();
}

void EditorViewModel::syncShortcutViews() {
    shortcutList_->setFilter(searchText_, footerContextID());
    shortcutList_->setShown(tab_ == MainTab::shortcuts && !displayedAux_);
    syncAuxViews();
    menuList_->setFilter(searchText_, footerContextID());
    menuList_->setShown(tab_ == MainTab::menus && !displayedAux_);
    paletteList_->setFilter(searchText_, footerContextID());
    paletteList_->setShown(tab_ == MainTab::palettes && !displayedAux_);
}

void EditorViewModel::select(std::optional<SidebarSelection> selection) {
    if (selection == selected_) return;
    selected_ = selection;
    const auto area = selection ? selection->auxSection() : std::nullopt;
    if (area) {
        later([this, area] {
            if (selectedAux() != area) return;
            displayedAux_ = area;
            Q_EMIT changed();
        });
    } else {
        displayedAux_.reset();
    }
    guidance_->refreshRadarNotice();
    guidance_->publishEditorObservation();
    Q_EMIT changed();
}

std::optional<AuxSection> EditorViewModel::selectedAux() const {
    return selected_ ? selected_->auxSection() : std::nullopt;
}

void EditorViewModel::setTab(MainTab tab) {
    if (tab == tab_) return;
    tab_ = tab;
    guidance_->refreshRadarNotice();
    Q_EMIT changed();
}

std::optional<EntityID> EditorViewModel::footerContextID() const {
    return selected_ ? selected_->contextID() : std::nullopt;
}

QString EditorViewModel::selectedSidebarKey() const {
    return selected_ ? QString::fromStdString(selectionKey(*selected_)) : QString();
}

void EditorViewModel::selectSidebarKey(const QString& key) {
    select(selectionFromKey(key.toStdString()));
}

QString EditorViewModel::displayedAuxSection() const {
    return displayedAux_ ? QString::fromUtf8(auxSectionName(*displayedAux_).data()) : QString();
}

QString EditorViewModel::selectedAuxSection() const {
    const auto area = selectedAux();
    return area ? QString::fromUtf8(auxSectionName(*area).data()) : QString();
}

void EditorViewModel::setSelectedTab(int raw) {
    if (const auto tab = mainTabFromRaw(raw)) setTab(*tab);
}

void EditorViewModel::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    Q_EMIT changed();
}

QString EditorViewModel::searchPlaceholder() const {
    switch (tab_) {
        case MainTab::shortcuts:
            return "Search shortcuts, actions...";
        case MainTab::menus:
            return "Search menus...";
        case MainTab::palettes:
            return "Search palettes...";
    }
    return {};
}

QString EditorViewModel::contextFilter() const {
    const auto id = footerContextID();
    return id ? QString::number(id->rawValue) : QString();
}

void EditorViewModel::setDropTargeted(bool targeted) {
    if (targeted == dropTargeted_) return;
    dropTargeted_ = targeted;
    Q_EMIT changed();
}

bool EditorViewModel::showGuideSigns() const {
    return deps_.defaults.boolValue(AppPreferenceKeys::showGuideSignsInEditor);
}

bool EditorViewModel::residentPanelVisible() const {
    const auto area = selectedAux();
    return showGuideSigns() && area != AuxSection::coach && area != AuxSection::speech;
}

QVariantMap EditorViewModel::workspaceHelpTarget() const {
    return helpMap(editor::workspaceHelpTarget(tab_));
}

QVariantMap EditorViewModel::auxHelpTarget() const {
    return displayedAux_ ? helpMap(editor::auxHelpTarget(*displayedAux_)) : QVariantMap();
}

void EditorViewModel::pointerHelpHovered(const QString& identifier, bool entered) {
    if (!deps_.pointerHelp) return;
    const std::string name = identifier.toStdString();
    const auto now = deps_.queue.now();
    if (entered) {
        const std::array<const HelpTarget*, 6> shown{
            &editor::workspaceHelpTarget(tab_),
            &saveAndActivateHelpTarget(),
            &hotkeyRecorderHelpTarget(),
            &launchersSectionHelpTarget(),
            &addLauncherHelpTarget(),
            displayedAux_ ? &editor::auxHelpTarget(*displayedAux_) : nullptr};
        const auto found = std::find_if(shown.begin(), shown.end(), [&](const HelpTarget* target) {
            return target && target->identifier == name;
        });
        if (found == shown.end()) return;
        hoveredHelp_.enter(**found);
    } else {
        hoveredHelp_.leave(name);
    }
    // The one speaking already: nothing to tell (the centre ignores it too).
    if (const auto* speaking = hoveredHelp_.speaking()) {
        if (deps_.pointerHelp->currentTarget() != *speaking)
            deps_.pointerHelp->update(*speaking, now);
    } else if (!entered)
        deps_.pointerHelp->clear(name, now);
}

// --- window operations ---------------------------------------------------------------

void EditorViewModel::saveAndActivate() {
    auto& engine = *deps_.engine;
    engine.commitPendingEditsAndPersist();
    deletions_.clear();
    if (*engine.isRunning) engine.stop();
    engine.start();
    if (guide_) {
        const auto shortcut = store().shortcut(guide_->shortcutID);
        if (shortcut && !shortcut->launchers.empty()) deps_.links.clearGuide(guide_->shortcutID);
    }
    reloadGuide();
    // Two shortcuts on one hotkey where both may run: the person hears which.
    if (store().preferences->hotkeyConflictAlert) {
        const auto conflicts = hotkeyConflicts(store(), deps_.keys);
        if (!conflicts.empty())
            alerts_.show({"Hotkey Conflict",
                          platform::joined(conflicts, "\n") +
                              "\nGive one of them another hotkey or another context.",
                          {},
                          platform::AlertStyle::Warning});
    }
}

void EditorViewModel::undo() {
    if (!deletions_.undo()) return;
    deps_.engine->noteMenusEdited();
    deps_.engine->notePalettesEdited();
}

void EditorViewModel::askCoach(const QString& prompt) {
    const std::string text = platform::trimmedWhitespace(prompt.toStdString());
    if (text.empty()) return;
    select(SidebarSelection::area(AuxSection::coach));
    laterAfter(platform::seconds(0.1), [this, text] {
        deps_.notifications.post(EditorNotifications::coachPromptRequested, {{"prompt", text}});
    });
}

void EditorViewModel::consumePendingDeepLink() {
    const auto command = deps_.links.takePendingCommand();
    if (!command) return;
    select(SidebarSelection::showAllItems());
    setTab(MainTab::shortcuts);
    later([this, command] {
        deps_.notifications.post(EditorNotifications::guideCreateLaunchShortcutDraft,
                                 {{"appName", command->appName},
                                  {"recommendedHotkey", command->recommendedHotkey.value_or("")}});
    });
}

void EditorViewModel::openPreferencesWindow(PreferencesTab tab) {
    editor::openPreferencesWindow(deps_.defaults, deps_.windows, deps_.showPreferencesWindow, tab);
}

void EditorViewModel::openPreferencesTab(int raw) {
    deps_.router.open(static_cast<PreferencesTab>(raw));
}

bool EditorViewModel::handleFileDrop(const QList<QUrl>& urls) {
    // Only the first item counts, and only a local file.
    if (urls.isEmpty() || !urls.front().isLocalFile()) return false;
    deps_.data.handleDroppedFile(urls.front().toLocalFile().toStdString(), dataWindow());
    return true;
}

void EditorViewModel::openManual() {
    deps_.manual.open();
}

void EditorViewModel::showPreferences() {
    if (deps_.showPreferencesWindow) deps_.showPreferencesWindow();
}

void EditorViewModel::exportSupportReport() {
    if (deps_.exportSupportReport) deps_.exportSupportReport();
}

void EditorViewModel::handleOpenEditorRequested() {
    showRequestedArea();
    consumePendingDeepLink();
}

void EditorViewModel::showRequestedArea() {
    const auto area = deps_.links.takePendingArea();
    if (area == "security")
        select(SidebarSelection::area(AuxSection::security));
    else if (area == "log")
        select(SidebarSelection::area(AuxSection::log));
}

void EditorViewModel::reloadGuide() {
    guide_ = deps_.links.activeGuide();
    if (residentPanel_) residentPanel_->setGuideActive(guide_.has_value());
    guidance_->publishEditorObservation();
    Q_EMIT changed();
}

void EditorViewModel::showImportResult(const std::string& message) {
    importMessage_ = QString::fromStdString(message);
    alerts_.show({"Import Result", message, {"OK"}});
}

void EditorViewModel::showIdentifierExhausted(const IdentifierExhausted& error) {
    alerts_.showNothingCreated(error.what());
}

void EditorViewModel::later(std::function<void()> task) {
    deps_.queue.post([alive = std::weak_ptr<bool>(alive_), task = std::move(task)] {
        if (alive.lock()) task();
    });
}

void EditorViewModel::laterAfter(platform::Duration delay, std::function<void()> task) {
    deps_.queue.postAfter(delay, [alive = std::weak_ptr<bool>(alive_), task = std::move(task)] {
        if (alive.lock()) task();
    });
}

// --- footer ---------------------------------------------------------------------------

// The footer counts what the shortcut list shows: its rows, and the
// commands and launchers those rows hold.
QString EditorViewModel::shortcutsCountText() const {
    return QString::fromStdString(platform::counted(shortcutList_->count(), "shortcut"));
}

QString EditorViewModel::commandsCountText() const {
    return QString::fromStdString(platform::counted(shortcutList_->shownCommandCount(), "command"));
}

QString EditorViewModel::launchersCountText() const {
    return QString::fromStdString(
        platform::counted(shortcutList_->shownLauncherCount(), "launcher"));
}

QString EditorViewModel::footerContextLabel() const {
    if (const auto id = footerContextID())
        if (const auto context = store().context(*id))
            return "Context: " + QString::fromStdString(context->name);
    return selectedAux() ? QString() : QStringLiteral("All Applications");
}

bool EditorViewModel::footerContextAccent() const {
    return footerContextID().has_value();
}

QString EditorViewModel::versionLabel() const {
    return QString::fromStdString(appVersionLabel());
}

QString EditorViewModel::pendingCoachPrompt() const {
    return QString::fromStdString(deps_.engine->pendingCoachPrompt.value().value_or(""));
}

void EditorViewModel::askCoachAboutFailure() {
    const QString prompt = pendingCoachPrompt();
    dismissFailureBanner();
    askCoach(prompt);
}

void EditorViewModel::dismissFailureBanner() {
    deps_.engine->pendingCoachPrompt.set(std::nullopt);
}

namespace {

// Keeps `view` while `shown`: made when first shown, dropped on the next
// turn once hidden (QML may still read it this turn). True when it changed.
template <class View, class Make>
bool followShown(std::unique_ptr<View>& view, bool shown, QObject* owner, Make make) {
    if (shown == (view != nullptr)) return false;
    if (shown) {
        view = make();
        return true;
    }
    View* gone = view.release();
    gone->setParent(owner);
    gone->deleteLater();
    return true;
}

}  // namespace

void EditorViewModel::syncAuxViews() {
    // A new pane starts with an empty search and the switch off.
    if (followShown(logView_, displayedAux_ == AuxSection::log, this,
                    [this] { return std::make_unique<LogViewModel>(deps_.engine); }))
        Q_EMIT logViewChanged();
    const bool securityShown = displayedAux_ == AuxSection::security && deps_.security;
    // A hidden area reads no more files, though its model lives to the next turn.
    if (securityView_ && !securityShown) securityView_->stopFollowing();
    if (followShown(securityView_, securityShown, this, [this] {
            return std::make_unique<SecurityViewModel>(
                SecurityViewModel::Dependencies{*deps_.security, deps_.queue, deps_.notifications},
                SecurityViewModel::Refresh::whileShown);
        }))
        Q_EMIT securityViewChanged();
}

}  // namespace qivra::editor
