#include "coach/views/CoachWorkspaceModel.h"

#include "coach/views/CoachInlineMarkdown.h"
#include "coach/views/CoachRelativeDate.h"

namespace tovira {

CoachWorkspaceModel::CoachWorkspaceModel(AICoach& coach, CoachWorkspaceHost host,
                                         qivra::platform::MainQueue& main,
                                         const qivra::platform::Clock& clock,
                                         qivra::platform::Workspace& workspace, QObject* parent)
    : QObject(parent),
      coach_(coach),
      host_(std::move(host)),
      main_(main),
      clock_(clock),
      workspace_(workspace),
      wasLoadingManual_(coach.isLoadingManual()),
      observer_(coach.addObserver([this](AICoach::Property property) { coachChanged(property); })),
      settingsObserver_(coach.settings().addObserver(
          [this](CoachSettingsStore::Field) { emit errorChanged(); })) {
    refreshMessages();
}

CoachWorkspaceModel::~CoachWorkspaceModel() {
    coach_.settings().removeObserver(settingsObserver_);
    coach_.removeObserver(observer_);
    if (bannerHide_) main_.cancel(*bannerHide_);
}

QVariantList CoachWorkspaceModel::conversations() const {
    QVariantList rows;
    const auto now = clock_.now();
    for (const CoachConversation& conversation : coach_.conversations())
        rows.append(
            QVariantMap{{QStringLiteral("title"), QString::fromStdString(conversation.title)},
                        {QStringLiteral("updated"),
                         QString::fromStdString(coachRelativeDate(conversation.updatedAt, now))}});
    return rows;
}

int CoachWorkspaceModel::currentConversationIndex() const {
    const auto& current = coach_.currentConversation();
    if (!current) return -1;
    const auto& all = coach_.conversations();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].id == current->id) return static_cast<int>(i);
    return -1;
}

bool CoachWorkspaceModel::showsWelcome() const {
    const auto& current = coach_.currentConversation();
    return current && current->messages.empty();
}

void CoachWorkspaceModel::setMessageInput(const QString& text) {
    if (text == messageInput_) return;
    messageInput_ = text;
    emit messageInputChanged();
    emit sendStateChanged();
}

QString CoachWorkspaceModel::banner() const {
    if (coach_.isLoadingManual()) return QStringLiteral("loading");
    return showReadyBanner_ ? QStringLiteral("ready") : QString();
}

QString CoachWorkspaceModel::errorKind() const {
    const auto& error = coach_.error();
    if (!error) return {};
    return *error == "NO_API_KEY" ? QStringLiteral("apiKey") : QStringLiteral("other");
}

QString CoachWorkspaceModel::errorText() const {
    return QString::fromStdString(coach_.error().value_or(""));
}

QStringList CoachWorkspaceModel::suggestions() const {
    QStringList list;
    for (const std::string& suggestion : host_.branding.suggestions)
        list.append(QString::fromStdString(suggestion));
    return list;
}

void CoachWorkspaceModel::appeared() {
    coach_.preloadManual();
}

void CoachWorkspaceModel::newConversation() {
    coach_.newConversation();
}

void CoachWorkspaceModel::selectConversation(int row) {
    const auto& all = coach_.conversations();
    if (row < 0 || static_cast<std::size_t>(row) >= all.size()) return;
    coach_.selectConversation(all[static_cast<std::size_t>(row)]);
}

void CoachWorkspaceModel::deleteConversation(int row) {
    const auto& all = coach_.conversations();
    if (row < 0 || static_cast<std::size_t>(row) >= all.size()) return;
    const CoachConversation conversation = all[static_cast<std::size_t>(row)];
    coach_.deleteConversation(conversation);
}

void CoachWorkspaceModel::send() {
    const QString text = messageInput_.trimmed();
    if (text.isEmpty()) return;
    setMessageInput(QString());
    const std::string message = text.toStdString();
    // Posted, so the field is empty before the coach or host sees the text.
    main_.post([this, message, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        if (host_.sendMessage)
            host_.sendMessage(message);
        else
            coach_.sendAndReturnReply(message);
    });
}

void CoachWorkspaceModel::chooseSuggestion(const QString& text) {
    setMessageInput(text);
    send();
}

void CoachWorkspaceModel::dismissError() {
    coach_.setError(std::nullopt);
}

void CoachWorkspaceModel::openSettings() {
    if (host_.openSettings) host_.openSettings();
}

void CoachWorkspaceModel::openGuide() {
    if (host_.openGuide) host_.openGuide();
}

const CoachLesson* CoachWorkspaceModel::lessonAt(int row) const {
    const auto& all = messages_.messages();
    if (row < 0 || static_cast<std::size_t>(row) >= all.size()) return nullptr;
    const CoachMessage& message = all[static_cast<std::size_t>(row)];
    if (coachContentKind(message) != QLatin1String("lesson")) return nullptr;
    return &*message.lesson;
}

void CoachWorkspaceModel::openLessonInCanvas(int row) {
    const CoachLesson* lesson = lessonAt(row);
    if (lesson && lesson->canvasPoster && host_.openInCanvas) host_.openInCanvas(*lesson);
}

void CoachWorkspaceModel::lessonAppeared(int row) {
    openLessonInCanvas(row);
}

bool CoachWorkspaceModel::openLink(const QString& url) {
    const std::string address = url.toStdString();
    if (!CoachInlineMarkdown::isOpenableLink(address)) return false;
    return workspace_.openURL(address);
}

void CoachWorkspaceModel::coachChanged(AICoach::Property property) {
    switch (property) {
        case AICoach::Property::conversations:
        case AICoach::Property::currentConversation:
            refreshMessages();
            emit conversationsChanged();
            break;
        case AICoach::Property::isThinking:
            emit sendStateChanged();
            if (coach_.isThinking()) emit scrollRequested(QStringLiteral("thinking"));
            break;
        case AICoach::Property::isLoadingManual:
            // The coach publishes manualReady just after the load ends, so
            // the end is remembered until the next change tells the outcome.
            loadJustEnded_ = wasLoadingManual_ && !coach_.isLoadingManual();
            wasLoadingManual_ = coach_.isLoadingManual();
            showReadyBannerAfterLoad();
            emit bannerChanged();
            break;
        case AICoach::Property::manualReady:
            showReadyBannerAfterLoad();
            break;
        case AICoach::Property::error:
            emit errorChanged();
            break;
    }
}

void CoachWorkspaceModel::showReadyBannerAfterLoad() {
    if (!loadJustEnded_ || !coach_.manualReady()) return;
    loadJustEnded_ = false;
    setShowReadyBanner(true);
    if (bannerHide_) main_.cancel(*bannerHide_);
    bannerHide_ = main_.postAfter(readyBannerTime, [this] {
        bannerHide_.reset();
        setShowReadyBanner(false);
    });
}

void CoachWorkspaceModel::setShowReadyBanner(bool shown) {
    if (shown == showReadyBanner_) return;
    showReadyBanner_ = shown;
    emit bannerChanged();
}

void CoachWorkspaceModel::refreshMessages() {
    const auto& current = coach_.currentConversation();
    const std::size_t before = messages_.messages().size();
    const bool same = current && shownConversation_ && *shownConversation_ == current->id;
    messages_.setMessages(current ? current->messages : std::vector<CoachMessage>{}, same);
    shownConversation_ = current ? std::optional(current->id) : std::nullopt;
    const auto& shown = messages_.messages();
    // Another conversation, or a message more: either way its latest shows.
    if ((!same || shown.size() != before) && !shown.empty())
        emit scrollRequested(QString::fromStdString(shown.back().id.uuidString()));
}

}  // namespace tovira
