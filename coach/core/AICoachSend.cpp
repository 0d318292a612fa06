// The send pipeline of AICoach: a question is answered by the host's local
// resolver or by one model request.
#include <nlohmann/json.hpp>

#include "coach/core/AICoach.h"
#include "coach/core/CoachPromptBudget.h"
#include "coach/core/CoachText.h"

namespace tovira {

namespace platform = qivra::platform;
using Provider = CoachConfig::Provider;
using Role = CoachMessage::Role;

namespace {

constexpr const char* customEndpointMessage =
    "Custom API requires an endpoint URL (OpenAI-compatible /v1/chat/completions).";
constexpr const char* keyUnreadableMessage = "The API key could not be read. ";

std::string titleFrom(const std::string& question) {
    std::string title = graphemePrefix(question, AICoach::titleCharacters);
    if (hasMoreGraphemesThan(question, AICoach::titleCharacters)) title += "...";
    return title;
}

}  // namespace

void AICoach::refuse(std::string error, const ReplyHandler& done) {
    setError(std::move(error));
    saveConversations();
    if (done) done(std::nullopt);
}

void AICoach::sendAndReturnReply(const std::string& question, ReplyHandler done) {
    const std::string trimmed = trimmedWhitespace(question);
    if (trimmed.empty()) {
        if (done) done(std::nullopt);
        return;
    }
    if (!currentConversation_) newConversation();
    CoachConversation conversation = *currentConversation_;
    conversation.append(
        CoachMessage::make(Role::user, trimmed, std::nullopt, std::nullopt, services_.clock),
        services_.clock);
    if (std::count_if(conversation.messages.begin(), conversation.messages.end(),
                      [](const CoachMessage& m) { return m.role == Role::user; }) == 1) {
        conversation.title = titleFrom(trimmed);
    }
    updateConversation(conversation);

    // Without a provider the coach says so at once: no answer of its own
    // stands in for the model's.
    if (allowsLLMCompletion_ && services_.settings.needsProvider())
        return refuse("NO_API_KEY", done);
    if (auto local = resolveLocalAction_(trimmed)) {
        if (!local->later) return deliverLocalAnswer(std::move(*local), done);
        setThinking(true);
        local->later([weak = std::weak_ptr(self_), done](CoachLocalActionResult answer) {
            const auto alive = weak.lock();
            if (!alive) {
                if (done) done(std::nullopt);
                return;
            }
            (*alive)->setThinking(false);
            (*alive)->deliverLocalAnswer(std::move(answer), done);
        });
        return;
    }

    if (!allowsLLMCompletion_) return refuse("LOCAL_ONLY", done);
    requestModelReply(std::move(done), false);
}

bool AICoach::requestModelReply(ReplyHandler done, bool waitedForKey) {
    CoachSettingsStore& settings = services_.settings;
    if (!CoachConfig::isKeylessProvider(settings.provider()) &&
        settings.keyState() != CoachSettingsStore::KeyState::known) {
        // Never sent as if no key were saved: wait for the keyring's answer
        // (after a failure, for a second reading), or say why there is none.
        if (!waitedForKey) settings.readKeyAgain();
        if (!waitedForKey && settings.keyState() == CoachSettingsStore::KeyState::reading) {
            setThinking(true);
            settings.whenKeyRead([weak = std::weak_ptr(self_), done = std::move(done)] {
                const auto alive = weak.lock();
                if (!alive) {
                    if (done) done(std::nullopt);
                    return;
                }
                if (!(*alive)->requestModelReply(done, true)) (*alive)->setThinking(false);
            });
            return true;
        }
        refuse(keyUnreadableMessage + settings.keyMessage(), done);
        return false;
    }

    const CoachConfig config = settings.config();
    const bool keyless = CoachConfig::isKeylessProvider(config.provider);
    const bool hasEndpoint = !trimmedWhitespace(config.customEndpoint).empty();
    if (!keyless && config.apiKey.empty() &&
        !(config.provider == Provider::custom && hasEndpoint)) {
        refuse("NO_API_KEY", done);
        return false;
    }
    if (config.provider == Provider::custom && !config.apiKey.empty() && !hasEndpoint) {
        refuse(customEndpointMessage, done);
        return false;
    }

    if (activeLLMTask_) {
        activeLLMTask_->cancelled = true;
        activeLLMTask_->stop.request_stop();
    }
    auto task = std::make_shared<LLMTask>();
    task->config = config;
    task->done = std::move(done);
    activeLLMTask_ = task;
    services_.main.post([weak = std::weak_ptr(self_), task] {
        if (const auto alive = weak.lock()) {
            (*alive)->startModelRequest(task);
        } else {
            task->finish(std::nullopt);
        }
    });
    return true;
}

void AICoach::deliverLocalAnswer(CoachLocalActionResult local, const ReplyHandler& done) {
    if (!currentConversation_) newConversation();
    CoachConversation conversation = *currentConversation_;
    auto reply = CoachMessage::make(Role::assistant, std::move(local.message), local.card,
                                    local.lesson, services_.clock);
    conversation.append(reply, services_.clock);
    updateConversation(conversation);
    saveConversations();
    if (local.lesson && onLocalLessonDelivered_) onLocalLessonDelivered_(*local.lesson);
    if (done) done(std::move(reply));
}

void AICoach::startModelRequest(const std::shared_ptr<LLMTask>& task) {
    if (!currentConversation_) return task->finish(std::nullopt);
    CoachConversation conversation = *currentConversation_;
    setThinking(true);
    setError(std::nullopt);
    if (!replyEnrichmentProvider_) {
        return requestWithEnrichment(task, std::move(conversation), std::nullopt);
    }
    replyEnrichmentProvider_([weak = std::weak_ptr(self_), task, conversation](
                                 std::optional<CoachReplyEnrichment> enrichment) mutable {
        if (const auto alive = weak.lock()) {
            (*alive)->requestWithEnrichment(task, std::move(conversation), std::move(enrichment));
        } else {
            task->finish(std::nullopt);
        }
    });
}

void AICoach::requestWithEnrichment(const std::shared_ptr<LLMTask>& task,
                                    CoachConversation conversation,
                                    std::optional<CoachReplyEnrichment> enrichment) {
    std::optional<CoachCard> card = enrichment ? enrichment->observationCard : std::nullopt;
    if (task->cancelled) {
        // Replaced while the host was still enriching: as if the request had
        // been cancelled on its way.
        return finishModelRequest(
            task, std::move(conversation), std::move(card), {},
            std::make_exception_ptr(platform::HttpError(platform::HttpError::Kind::cancelled,
                                                        "The request was cancelled.")));
    }
    auto messages = CoachPromptBudget::budgetMessages(
        buildMessages(conversation, task->config, enrichment), task->config.provider);
    task->stop = services_.client.completeAsync(
        services_.workers, services_.main, std::move(messages), task->config, std::nullopt,
        [weak = std::weak_ptr(self_), task, conversation = std::move(conversation),
         card = std::move(card)](std::string reply, std::exception_ptr error) mutable {
            if (const auto alive = weak.lock()) {
                (*alive)->finishModelRequest(task, std::move(conversation), std::move(card),
                                             std::move(reply), error);
            } else {
                task->finish(std::nullopt);
            }
        });
}

void AICoach::finishModelRequest(const std::shared_ptr<LLMTask>& task,
                                 CoachConversation conversation, std::optional<CoachCard> card,
                                 std::string reply, std::exception_ptr error) {
    if (error) {
        if (!task->cancelled) {
            setError(LLMClient::failureMessage(error));
            setThinking(false);
        }
        saveConversations();
        return task->finish(std::nullopt);
    }
    if (task->cancelled) return task->finish(std::nullopt);

    auto message = CoachMessage::make(Role::assistant, std::move(reply), std::move(card),
                                      std::nullopt, services_.clock);
    conversation.append(message, services_.clock);
    if (conversation.messages.size() > maxMessagesAfterModelReply) {
        conversation.messages.erase(
            conversation.messages.begin(),
            conversation.messages.end() - static_cast<std::ptrdiff_t>(maxMessagesAfterModelReply));
    }
    updateConversation(conversation);
    setThinking(false);
    saveConversations();
    task->finish(std::move(message));
}

}  // namespace tovira
