#include "editor/shell/EditorCoachGuidance.h"

#include <algorithm>

#include "editor/shell/EditorViewModel.h"
#include "models/preferences/AppPreferenceKeys.h"

namespace qivra::editor {

namespace {

constexpr std::string_view askCoachPrefix = "ask-coach:";
constexpr std::string_view openDestinationPrefix = "open-destination:";

std::optional<CoachRadarDestination> destinationOf(MainTab tab) {
    switch (tab) {
        case MainTab::shortcuts:
            return CoachRadarDestination::shortcuts;
        case MainTab::menus:
            return CoachRadarDestination::menus;
        case MainTab::palettes:
            return CoachRadarDestination::palettes;
    }
    return std::nullopt;
}

std::optional<CoachRadarDestination> destinationOf(AuxSection area) {
    switch (area) {
        case AuxSection::log:
            return CoachRadarDestination::log;
        case AuxSection::coach:
            return CoachRadarDestination::coach;
        case AuxSection::speech:
            return CoachRadarDestination::speech;
        case AuxSection::teach:
            return CoachRadarDestination::teach;
        case AuxSection::skills:
            return std::nullopt;
        case AuxSection::canvas:
            return CoachRadarDestination::canvas;
        case AuxSection::security:
            return CoachRadarDestination::security;
    }
    return std::nullopt;
}

// The workspace tab of a destination, or its area's sidebar row.
std::variant<MainTab, AuxSection> placeOf(CoachRadarDestination destination) {
    switch (destination) {
        case CoachRadarDestination::shortcuts:
            return MainTab::shortcuts;
        case CoachRadarDestination::menus:
            return MainTab::menus;
        case CoachRadarDestination::palettes:
            return MainTab::palettes;
        case CoachRadarDestination::coach:
            return AuxSection::coach;
        case CoachRadarDestination::speech:
            return AuxSection::speech;
        case CoachRadarDestination::canvas:
            return AuxSection::canvas;
        case CoachRadarDestination::teach:
            return AuxSection::teach;
        case CoachRadarDestination::security:
            return AuxSection::security;
        case CoachRadarDestination::log:
            return AuxSection::log;
    }
    return MainTab::shortcuts;
}

// The destination named after `prefix` in `identifier`.
std::optional<CoachRadarDestination> destinationAfter(std::string_view identifier,
                                                      std::string_view prefix) {
    if (!identifier.starts_with(prefix)) return std::nullopt;
    return coachRadarDestination(identifier.substr(prefix.size()));
}

}  // namespace

EditorCoachGuidance::EditorCoachGuidance(EditorViewModel& window, std::shared_ptr<QVEngine> engine,
                                         platform::UserDefaults& defaults,
                                         platform::EventLoop& queue,
                                         platform::NotificationCenter& notifications,
                                         CoachGuidanceServices services)
    : window_(window),
      engine_(std::move(engine)),
      defaults_(defaults),
      queue_(queue),
      services_(services),
      canvasView_(services.canvas, false, services.clipboard),
      listBanner_(queue, false),
      areaBanner_(queue, false),
      compactBanner_(queue, true) {
    if (services_.service)
        coachPane_ = std::make_unique<AICoachViewModel>(AICoachViewModel::Services{
            notifications,
            [service = services_.service](const std::string& text) { service->send(text); },
            services_.canvas, services_.clipboard});
    lastSignature_ = radarSignature();
    if (auto* coach = services_.coach) {
        coachChanged();  // the present state is not news
        coachObserver_ = coach->addObserver([this](tovira::AICoach::Property property) {
            if (property != tovira::AICoach::Property::currentConversation) return;
            const auto count = messageCount_;
            const auto latest = latestAssistantMessageID_;
            coachChanged();
            if (count != messageCount_ || latest != latestAssistantMessageID_)
                presentLatestCoachLesson();
        });
    }
}

EditorCoachGuidance::~EditorCoachGuidance() {
    if (services_.coach) services_.coach->removeObserver(coachObserver_);
    services_.canvas.setOnAction({});
}

void EditorCoachGuidance::coachChanged() {
    const auto& conversation = services_.coach->currentConversation();
    messageCount_ = conversation ? conversation->messages.size() : 0;
    latestAssistantMessageID_.reset();
    if (!conversation) return;
    const auto& messages = conversation->messages;
    const auto last = std::find_if(messages.rbegin(), messages.rend(), [](const auto& message) {
        return message.role == tovira::CoachMessage::Role::assistant;
    });
    if (last != messages.rend()) latestAssistantMessageID_ = last->id;
}

void EditorCoachGuidance::appeared() {
    services_.canvas.setOnAction(
        [this](const std::string& identifier) { handleCanvasAction(identifier); });
}

// --- the radar ---------------------------------------------------------------------

std::optional<CoachRadarDestination> EditorCoachGuidance::currentRadarDestination() const {
    const auto& selection = window_.selectedSidebarItem();
    if (const auto area = selection ? selection->auxSection() : std::nullopt)
        return destinationOf(*area);
    return destinationOf(window_.tab());
}

CoachRadarContext EditorCoachGuidance::radarContext() const {
    const DataStore& store = engine_->dataStore.value();
    return {static_cast<int>(store.shortcuts.size()), static_cast<int>(store.menus.size()),
            static_cast<int>(store.palettes.size()),  static_cast<int>(store.contexts.size()),
            static_cast<int>(store.launchers.size()), *engine_->isRunning};
}

std::string EditorCoachGuidance::radarSignature() const {
    const auto context = radarContext();
    const auto destination = currentRadarDestination();
    std::string signature(destination ? rawValue(*destination) : std::string_view("none"));
    for (const int count : {context.shortcutsCount, context.menusCount, context.palettesCount,
                            context.contextsCount, context.launchersCount})
        signature += "|" + std::to_string(count);
    return signature + (context.engineRunning ? "|running" : "|stopped");
}

std::set<std::string> EditorCoachGuidance::dismissedNames() const {
    // A value that is not text dismisses nothing.
    const std::string stored = defaults_.stringValue(dismissedKey).value_or("");
    std::set<std::string> names;
    std::size_t start = 0;
    while (start <= stored.size()) {
        const auto end = std::min(stored.find(',', start), stored.size());
        if (end > start) names.insert(stored.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

bool EditorCoachGuidance::setNotice(std::optional<CoachRadarNotice> notice) {
    if (notice == notice_) return false;
    notice_ = std::move(notice);
    // The banners of the old notice go: no fold of theirs is still due.
    for (auto* banner : {&listBanner_, &areaBanner_, &compactBanner_})
        banner->removed();
    Q_EMIT changed();
    return true;
}

bool EditorCoachGuidance::refreshRadarNotice() {
    publishEditorObservation();
    if (!defaults_.boolValue(AppPreferenceKeys::showGuideSignsInEditor)) return setNotice({});
    const auto current = currentRadarDestination();
    if (!current) return setNotice({});
    const auto destination = *current;
    auto notice = CoachRadarPlanner::notice(destination, radarContext());
    // A notice in its own area follows the planner.
    if (notice_ && notice_->destination == destination) return setNotice(std::move(notice));
    if (dismissedNames().contains(std::string(rawValue(destination))) ||
        sessionDestinations_.contains(destination))
        return setNotice({});
    if (notice) sessionDestinations_.insert(destination);
    return setNotice(std::move(notice));
}

void EditorCoachGuidance::radarInputsChanged() {
    auto signature = radarSignature();
    if (signature == lastSignature_) return;
    lastSignature_ = std::move(signature);
    refreshRadarNotice();
}

void EditorCoachGuidance::publishEditorObservation() {
    EditorObservation observation;
    // An area the radar does not know (Skills) reports the default area.
    if (const auto destination = currentRadarDestination()) observation.destination = *destination;
    const auto& selection = window_.selectedSidebarItem();
    if (const auto id = selection ? selection->contextID() : std::nullopt)
        if (const auto context = engine_->dataStore.value().context(*id))
            observation.selectedContextName = context->name;
    if (const auto& guide = window_.activeEditorGuide())
        observation.activeGuideTitle = "Guided setup for Launch " + guide->appName;
    services_.observations.update(std::move(observation));
    // The signature's destination follows the window's place.
    lastSignature_ = radarSignature();
}

QVariantMap EditorCoachGuidance::banner() const {
    if (!notice_ || !defaults_.boolValue(AppPreferenceKeys::showGuideSignsInEditor)) return {};
    return {{"destination", QString::fromUtf8(rawValue(notice_->destination).data())},
            {"title", QString::fromStdString(notice_->title)},
            {"message", QString::fromStdString(notice_->message)},
            {"prompt", QString::fromStdString(notice_->prompt)}};
}

// --- the banner's actions ---------------------------------------------------------------

void EditorCoachGuidance::showRadarPoster(const CoachRadarNotice& notice) {
    auto& canvas = services_.canvas;
    canvas.clear();
    canvas.setTitle(notice.posterTitle);
    canvas.addHeading(notice.posterTitle);
    canvas.addText(notice.message);
    canvas.addDivider();
    for (std::size_t i = 0; i < notice.posterSteps.size(); ++i)
        canvas.addStatus(CanvasManager::stepLine(i + 1, notice.posterSteps[i]),
                         CanvasStatusKind::info);
    canvas.addDivider();
    canvas.addText(notice.prompt);
    const std::string name(rawValue(notice.destination));
    canvas.addAction("Ask Coach About This", std::string(askCoachPrefix) + name);
    canvas.addAction("Back To This Area", std::string(openDestinationPrefix) + name);
    window_.select(SidebarSelection::area(AuxSection::canvas));
    setNotice({});
}

void EditorCoachGuidance::askCoachAboutRadarNotice(const CoachRadarNotice& notice) {
    setNotice({});
    window_.askCoach(QString::fromStdString(notice.coachPrompt));
}

void EditorCoachGuidance::dismissRadarDestination(CoachRadarDestination destination) {
    auto names = dismissedNames();
    names.insert(std::string(rawValue(destination)));
    std::string joined;
    for (const auto& name : names)
        joined += (joined.empty() ? "" : ",") + name;
    defaults_.setValue(dismissedKey, joined);
    setNotice({});
}

void EditorCoachGuidance::showPoster() {
    if (const auto notice = notice_) showRadarPoster(*notice);
}

void EditorCoachGuidance::askCoach() {
    if (const auto notice = notice_) askCoachAboutRadarNotice(*notice);
}

void EditorCoachGuidance::dismiss() {
    if (notice_) dismissRadarDestination(notice_->destination);
}

// --- the canvas --------------------------------------------------------------------------

void EditorCoachGuidance::handleCanvasAction(const std::string& identifier) {
    if (identifier.starts_with(askCoachPrefix)) {
        const auto destination = destinationAfter(identifier, askCoachPrefix);
        if (!destination) return;
        const auto notice = CoachRadarPlanner::notice(*destination, radarContext());
        if (!notice) return;
        setNotice({});
        window_.askCoach(QString::fromStdString(notice->coachPrompt));
    } else if (const auto destination = destinationAfter(identifier, openDestinationPrefix)) {
        openRadarDestination(*destination);
    }
}

void EditorCoachGuidance::openRadarDestination(CoachRadarDestination destination) {
    const auto place = placeOf(destination);
    if (const auto* tab = std::get_if<MainTab>(&place)) {
        window_.select(SidebarSelection::showAllItems());
        window_.setTab(*tab);
    } else {
        window_.select(SidebarSelection::area(std::get<AuxSection>(place)));
    }
    publishEditorObservation();
}

void EditorCoachGuidance::presentLatestCoachLesson() {
    if (!services_.coach) return;
    const auto& conversation = services_.coach->currentConversation();
    if (!conversation || conversation->messages.empty()) return;
    const auto& message = conversation->messages.back();
    if (message.role != tovira::CoachMessage::Role::assistant) return;
    if (message.id == lastCanvasLessonMessageID_) return;
    lastCanvasLessonMessageID_ = message.id;
    // In the coach's own area the canvas changes without taking the user away.
    const bool reveal = window_.selectedAux() != AuxSection::coach;
    if (message.lesson && message.lesson->canvasPoster)
        return services_.canvas.showLessonPosterOnCanvas(*message.lesson, reveal);
    const auto content = tovira::CoachMessageFormatting::parseProceduralContent(message.content);
    if (content && content->steps.size() >= 2)
        services_.canvas.showProceduralStepsOnCanvas(*content, "Coach Guide", reveal);
}

}  // namespace qivra::editor
