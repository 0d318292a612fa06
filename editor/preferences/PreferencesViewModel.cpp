#include "editor/preferences/PreferencesViewModel.h"

#include "editor/shell/AppVersion.h"
#include "editor/shell/EditorNotifications.h"
#include "platform/ProductVersion.h"

namespace qivra::editor {

namespace {

constexpr const char* paneNames[] = {"general", "commands", "shortcuts", "menus", "palettes",
                                     "audio",   "speech",   "coach",     "about", "permissions"};
constexpr const char* paneTitles[] = {"General", "Commands", "Shortcuts", "Menus", "Palettes",
                                      "Audio",   "Speech",   "AI Coach",  "About", "Permissions"};

}  // namespace

PreferencesViewModel::PreferencesViewModel(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      d_(std::move(dependencies)),
      general_(paneBinding(), {d_.engine, d_.defaults, d_.loginItems, alerts_}),
      commands_(paneBinding(), {"suggestNameNew", "suggestNameModified"}, {}),
      shownPreferences_(d_.engine->dataStore->preferences),
      shortcuts_(paneBinding(), d_.defaults),
      menus_(paneBinding()),
      palettes_(paneBinding()),
      routeWatch_(d_.defaults, d_.main, {std::string(AppPreferenceKeys::selectedPreferencesTab)},
                  [this](const std::string&) {
                      showPane();
                      Q_EMIT routeChanged();
                  }) {
    storeSubscription_ =
        d_.engine->dataStore.stream().subscribe([this](const DataStore&) { noteStoreChanged(); });
    showPane();
    if (d_.speech) {
        std::optional<SecretFieldModel::Offload> keyringCalls;
        if (d_.speech->keyringWorkers)
            keyringCalls.emplace(SecretFieldModel::Offload{*d_.speech->keyringWorkers, d_.main});
        speech_ = std::make_unique<SpeechPreferencesModel>(SpeechPreferencesModel::Dependencies{
            preferencesBinding(d_.engine), d_.speech->speech, d_.defaults, d_.speech->secrets,
            keyringCalls, d_.speech->whisper});
        audio_ = std::make_unique<AudioPreferencesModel>(AudioPreferencesModel::Dependencies{
            d_.speech->devices, d_.speech->speech, d_.speech->settings,
            [this](PreferencesTab tab) { store(tab); }});
    }
    if (d_.supportReport) {
        auto report = *d_.supportReport;
        report.handlesRequests = true;
        supportReport_ = std::make_unique<SupportReportExportModel>(std::move(report));
    }
    if (d_.permissions)
        permissions_ = std::make_unique<PermissionsPrefsModel>(*d_.permissions, alerts_);
    if (d_.diagnostics) diagnostics_ = std::make_unique<DiagnosticsModel>(*d_.diagnostics);
    // Made after the first showPane: the Permissions page may be the first.
    if (currentPane() == PreferencesPane::permissions && permissions_) permissions_->appeared();
    if (d_.security && d_.notifications)
        security_ = std::make_unique<SecurityViewModel>(
            SecurityViewModel::Dependencies{*d_.security, d_.main, *d_.notifications},
            SecurityViewModel::Refresh::whenAsked);
    if (d_.coach) {
        coach_ = std::make_unique<CoachPrefsModel>(
            *d_.coach, CoachPrefsModel::Window{d_.defaults, alerts_,
                                               [this] { store(PreferencesTab::permissions); }});
    }
}

PreferencesViewModel::~PreferencesViewModel() {
    d_.engine->dataStore.stream().unsubscribe(storeSubscription_);
}

PreferencesTab PreferencesViewModel::route() const {
    return PreferencesRouting::currentRoute(
        d_.defaults.value(AppPreferenceKeys::selectedPreferencesTab));
}

PreferencesPrimaryTab PreferencesViewModel::currentPrimaryTab() const {
    return PreferencesRouting::primaryTabOf(route());
}

PreferencesPane PreferencesViewModel::currentPane() const {
    return PreferencesRouting::paneOf(route());
}

QVariantList PreferencesViewModel::primaryTabs() const {
    QVariantList tabs;
    for (const auto& entry : PreferencesRouting::primaryTabs()) {
        tabs.append(
            QVariantMap{{"title", QString::fromUtf8(entry.title.data(), entry.title.size())},
                        {"icon", QString::fromUtf8(entry.icon.data(), entry.icon.size())}});
    }
    return tabs;
}

int PreferencesViewModel::primaryTab() const {
    return static_cast<int>(currentPrimaryTab());
}

QStringList PreferencesViewModel::segments() const {
    QStringList titles;
    for (const auto& segment : PreferencesRouting::segments(currentPrimaryTab()))
        titles.append(QString::fromUtf8(segment.title.data(), segment.title.size()));
    return titles;
}

int PreferencesViewModel::markedSegment() const {
    const auto marked = PreferencesRouting::markedSegment(route());
    return marked ? static_cast<int>(*marked) : -1;
}

QString PreferencesViewModel::pane() const {
    return paneNames[static_cast<int>(currentPane())];
}

QString PreferencesViewModel::paneTitle() const {
    return paneTitles[static_cast<int>(currentPane())];
}

QString PreferencesViewModel::appVersionLabel() const {
    return QString::fromStdString(editor::appVersionLabel());
}

QString PreferencesViewModel::aboutVersion() const {
    return "Version " + QString::fromUtf8(productVersion.data(), qsizetype(productVersion.size()));
}

QString PreferencesViewModel::homePage() const {
    return QStringLiteral(QIVRA_HOME_PAGE);
}

void PreferencesViewModel::noteStoreChanged() {
    const auto& now = d_.engine->dataStore->preferences;
    // Read only: a mutable access would give the panes' record a copy of
    // its own while the store's spare still holds its block.
    const SharedRecord<Preferences>& shown = shownPreferences_;
    // Most changes of the store leave the settings' block alone.
    if (sharesBlock(now, shown)) return;
    // The speech pane shows the settings and the speech service's state,
    // which it follows itself.
    if (speech_) Q_EMIT speech_->changed();
    // A pane's edit of one field, when nothing else changed the settings
    // since the panes last heard: that field is the change, compared with
    // nothing (its panes read it again even when it was written unchanged).
    const bool oneField = fieldEdit_ && fieldEdit_->before == &*shown && fieldEdit_->made == &*now;
    const auto changed = oneField ? fieldEdit_->field : Preferences::differingFields(*shown, *now);
    shownPreferences_ = now;
    if (changed.none()) return;
    for (PrefsPaneModel* pane : std::initializer_list<PrefsPaneModel*>{
             &general_, &commands_, &shortcuts_, &menus_, &palettes_})
        pane->noteChanged(changed);
}

PreferencesBinding PreferencesViewModel::paneBinding() {
    PreferencesBinding binding = preferencesBinding(d_.engine);
    binding.editField = [this, editField = binding.editField](
                            std::size_t position, const PreferencesBinding::Change& change) {
        fieldEdit_ = FieldEdit{{}, &*d_.engine->dataStore->preferences, nullptr};
        fieldEdit_->field.set(position);
        editField(position, [&](Preferences& edited) {
            change(edited);
            fieldEdit_->made = &edited;
        });
        fieldEdit_.reset();
    };
    return binding;
}

void PreferencesViewModel::showPane() {
    const auto pane = currentPane();
    if (pane == shownPane_) return;
    if (shownPane_ == PreferencesPane::permissions && permissions_) permissions_->disappeared();
    shownPane_ = pane;
    if (pane == PreferencesPane::general) general_.appeared();
    if (pane == PreferencesPane::permissions && permissions_) permissions_->appeared();
}

void PreferencesViewModel::store(PreferencesTab route) {
    // The watch tells the window.
    d_.defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, static_cast<int>(route));
}

void PreferencesViewModel::choosePrimaryTab(int index) {
    const auto& tabs = PreferencesRouting::primaryTabs();
    if (index < 0 || index >= static_cast<int>(tabs.size())) return;
    if (const auto next = PreferencesRouting::routeOnChoosing(tabs[index].tab, route()))
        store(*next);
}

void PreferencesViewModel::chooseSegment(int index) {
    const auto& bar = PreferencesRouting::segments(currentPrimaryTab());
    if (index < 0 || index >= static_cast<int>(bar.size())) return;
    store(bar[index].route);
}

void PreferencesViewModel::openHelp() {
    d_.manual.open(PreferencesRouting::helpChapter(currentPrimaryTab()));
}

void PreferencesViewModel::openHomePage() {
    if (!homePage().isEmpty()) d_.workspace.openURL(homePage().toStdString());
}

void PreferencesViewModel::checkForUpdates() {
    if (d_.notifications) d_.notifications->post(EditorNotifications::checkForUpdatesRequested);
}

}  // namespace qivra::editor
