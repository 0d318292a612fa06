#include "coach/core/AICoach.h"

#include "coach/core/CoachConversationFile.h"
#include "coach/core/CoachSystemPrompt.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/KeepAside.h"
#include "platform/log/SystemLog.h"

namespace tovira {

namespace platform = qivra::platform;

AICoach::AICoach(Services services, std::shared_ptr<CoachContextProvider> contextProvider,
                 std::string conversationNamespace, LocalActionResolver localActionResolver,
                 bool allowsLLMCompletion)
    : services_(services),
      contextProvider_(std::move(contextProvider)),
      conversationNamespace_(std::move(conversationNamespace)),
      resolveLocalAction_(std::move(localActionResolver)),
      allowsLLMCompletion_(allowsLLMCompletion),
      self_(std::make_shared<AICoach*>(this)) {
    if (!resolveLocalAction_) {
        // The provider's own local answers, when it gives any.
        std::weak_ptr<CoachContextProvider> provider = contextProvider_;
        resolveLocalAction_ =
            [provider](const std::string& question) -> std::optional<CoachLocalActionResult> {
            auto handler = std::dynamic_pointer_cast<CoachLocalActionHandler>(provider.lock());
            if (!handler) return std::nullopt;
            return handler->handleLocalActionRequest(question);
        };
    }
    loadConversations();
}

AICoach::~AICoach() {
    // A request still on its way ends without touching the coach.
    if (activeLLMTask_) activeLLMTask_->stop.request_stop();
}

// --- published state ---------------------------------------------------------

void AICoach::changed(Property property) {
    observers_.notify(property);
}

void AICoach::setError(std::optional<std::string> error) {
    error_ = std::move(error);
    changed(Property::error);
}

void AICoach::setThinking(bool thinking) {
    isThinking_ = thinking;
    changed(Property::isThinking);
}

void AICoach::setCurrent(std::optional<CoachConversation> conversation) {
    currentConversation_ = std::move(conversation);
    changed(Property::currentConversation);
}

void AICoach::setOnLocalLessonDelivered(std::function<void(const CoachLesson&)> callback) {
    onLocalLessonDelivered_ = std::move(callback);
}

void AICoach::setReplyEnrichmentProvider(ReplyEnrichmentProvider provider) {
    replyEnrichmentProvider_ = std::move(provider);
}

// --- the conversation file ----------------------------------------------------

std::filesystem::path AICoach::conversationFile() const {
    return services_.settings.conversationURL(conversationNamespace_);
}

void AICoach::loadConversations() {
    const auto file = conversationFile();
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return;
    try {
        const auto bytes = platform::readWholeFile(file);
        if (!bytes) throw DecodingError("the file could not be read");
        conversations_ = CoachConversationFile::decode(*bytes);
        if (!conversations_.empty()) currentConversation_ = conversations_.front();
    } catch (const std::exception& error) {
        conversations_.clear();
        platform::systemLog(std::string("[Tovira] Failed to load conversations: ") + error.what());
        // Out of the way before the next save can replace what it held.
        try {
            platform::keepAside(file, services_.clock.now());
        } catch (const std::exception& aside) {
            platform::systemLog(std::string("[Tovira] Failed to keep the conversations aside: ") +
                                aside.what());
        }
    }
}

void AICoach::saveConversations() {
    try {
        platform::writeFileAtomically(conversationFile(),
                                      CoachConversationFile::encode(conversations_));
    } catch (const std::exception& error) {
        platform::systemLog(std::string("[Tovira] Failed to save conversations: ") + error.what());
    }
}

// --- conversations -----------------------------------------------------------

void AICoach::newConversation() {
    conversations_.insert(
        conversations_.begin(),
        CoachConversation::make("Conversation " + std::to_string(conversations_.size() + 1),
                                services_.clock));
    changed(Property::conversations);
    setCurrent(conversations_.front());
    saveConversations();
}

void AICoach::selectConversation(const CoachConversation& conversation) {
    setCurrent(conversation);
}

void AICoach::deleteConversation(const CoachConversation& conversation) {
    const Uuid id = conversation.id;  // `conversation` may be an element of the list
    std::erase_if(conversations_, [&](const CoachConversation& item) { return item.id == id; });
    changed(Property::conversations);
    if (currentConversation_ && currentConversation_->id == id) {
        setCurrent(conversations_.empty()
                       ? std::nullopt
                       : std::optional<CoachConversation>(conversations_.front()));
    }
    saveConversations();
}

void AICoach::updateConversation(const CoachConversation& conversation) {
    const auto found =
        std::find_if(conversations_.begin(), conversations_.end(),
                     [&](const CoachConversation& item) { return item.id == conversation.id; });
    if (found != conversations_.end()) {
        *found = conversation;
        changed(Property::conversations);
    }
    setCurrent(conversation);
}

void AICoach::preloadManual() {
    if (manualReady_ || isLoadingManual_) return;
    isLoadingManual_ = true;
    changed(Property::isLoadingManual);
    services_.main.post([weak = std::weak_ptr(self_)] {
        const auto alive = weak.lock();
        if (!alive) return;
        AICoach& coach = **alive;
        const std::string text =
            coach.contextProvider_ ? coach.contextProvider_->manualText() : std::string();
        coach.isLoadingManual_ = false;
        coach.changed(Property::isLoadingManual);
        coach.manualReady_ = !text.empty();
        coach.changed(Property::manualReady);
    });
}

// --- the system prompt --------------------------------------------------------

std::vector<LLMMessage> AICoach::buildMessages(
    const CoachConversation& conversation, const CoachConfig& config,
    const std::optional<CoachReplyEnrichment>& enrichment) {
    return CoachSystemPrompt::messages(conversation, contextProvider_.get(), config, enrichment);
}

std::string AICoach::buildSystemPrompt(const CoachConfig& config, std::string_view query,
                                       const std::optional<CoachReplyEnrichment>& enrichment) {
    return CoachSystemPrompt::build(contextProvider_.get(), config, query, enrichment);
}

}  // namespace tovira
