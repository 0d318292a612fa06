#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "coach/core/CoachContextProvider.h"
#include "coach/core/CoachConversation.h"
#include "coach/core/CoachReplyEnrichment.h"
#include "coach/core/CoachSettingsStore.h"
#include "coach/core/LLMClient.h"
#include "coach/core/ObserverList.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/Clock.h"
#include "platform/time/MainQueue.h"

namespace tovira {

// The coach's chat object: the user's conversations and the one shown, the
// busy and error state the views display, and the send pipeline that answers
// a question locally or through one model request. Conversations live in
// "<namespace>-conversations.json" in the settings store's folder, read once
// at construction and written whole after each change.
//
// Main thread only: every operation, observer and callback runs there. Model
// requests run on `workers` and hand their result back through `main`.
class AICoach {
public:
    enum class Property {
        conversations,
        currentConversation,
        isThinking,
        isLoadingManual,
        manualReady,
        error
    };
    using Observer = ObserverList<Property>::Observer;
    using LocalActionResolver =
        std::function<std::optional<CoachLocalActionResult>(const std::string& question)>;
    using EnrichmentReply = std::function<void(std::optional<CoachReplyEnrichment>)>;
    // Asked once per model request, on the main thread; answers through the
    // reply callback, at once or later.
    using ReplyEnrichmentProvider = std::function<void(EnrichmentReply reply)>;
    using ReplyHandler = std::function<void(std::optional<CoachMessage> reply)>;

    struct Services {
        CoachSettingsStore& settings;
        const LLMClient& client;
        qivra::platform::MainQueue& main;
        qivra::platform::BackgroundQueue& workers;
        const qivra::platform::Clock& clock;
    };

    static constexpr std::size_t maxMessagesAfterModelReply = 500;
    static constexpr std::size_t titleCharacters = 50;

    // Without a resolver, local answers come from the context provider when it
    // is also a CoachLocalActionHandler.
    AICoach(Services services, std::shared_ptr<CoachContextProvider> contextProvider,
            std::string conversationNamespace, LocalActionResolver localActionResolver = {},
            bool allowsLLMCompletion = true);
    ~AICoach();
    AICoach(const AICoach&) = delete;
    AICoach& operator=(const AICoach&) = delete;

    // Published state.
    const std::vector<CoachConversation>& conversations() const { return conversations_; }
    const std::optional<CoachConversation>& currentConversation() const {
        return currentConversation_;
    }
    bool isThinking() const { return isThinking_; }
    bool isLoadingManual() const { return isLoadingManual_; }
    bool manualReady() const { return manualReady_; }
    const std::optional<std::string>& error() const { return error_; }
    // The views clear the error when the user dismisses it.
    void setError(std::optional<std::string> error);
    bool allowsLLMCompletion() const { return allowsLLMCompletion_; }
    CoachSettingsStore& settings() const { return services_.settings; }

    // Observers run after each change of a published property.
    int addObserver(Observer observer) { return observers_.add(std::move(observer)); }
    void removeObserver(int id) { observers_.remove(id); }

    void setOnLocalLessonDelivered(std::function<void(const CoachLesson&)> callback);
    void setReplyEnrichmentProvider(ReplyEnrichmentProvider provider);

    // Starts reading the manual on the main queue unless it is ready or
    // being read.
    void preloadManual();
    void newConversation();
    void selectConversation(const CoachConversation& conversation);
    void deleteConversation(const CoachConversation& conversation);

    // Stores the question, answers it locally or through one model request,
    // and hands `done` the appended reply, or nothing (blank question,
    // refusal, failure, or a newer send that cancelled this one). Failures go
    // to error(); nothing throws. While the keyring is still reading the
    // key the coach is thinking, and the request goes once the key is in.
    void sendAndReturnReply(const std::string& question, ReplyHandler done = {});
    void send(const std::string& question) { sendAndReturnReply(question); }

    std::vector<LLMMessage> buildMessages(const CoachConversation& conversation,
                                          const CoachConfig& config,
                                          const std::optional<CoachReplyEnrichment>& enrichment);
    std::string buildSystemPrompt(const CoachConfig& config, std::string_view query,
                                  const std::optional<CoachReplyEnrichment>& enrichment);

private:
    // One model request. A newer send cancels it: its reply is dropped, and
    // it leaves isThinking to the request that replaced it.
    struct LLMTask {
        CoachConfig config;
        ReplyHandler done;
        bool cancelled = false;
        std::stop_source stop;  // of the running request, once it runs

        void finish(std::optional<CoachMessage> reply) const {
            if (done) done(std::move(reply));
        }
    };

    void loadConversations();
    void saveConversations();
    void updateConversation(const CoachConversation& conversation);
    void changed(Property property);
    void setThinking(bool thinking);
    void setCurrent(std::optional<CoachConversation> conversation);
    // Saves the question-only state and answers nothing.
    void refuse(std::string error, const ReplyHandler& done);
    // The model request for the question just stored, or its refusal; a
    // keyed provider's key still being read is waited for, once. Returns
    // whether a request is on its way (or waiting for the key).
    bool requestModelReply(ReplyHandler done, bool waitedForKey);
    // Appends a host's answer to the current conversation as the reply.
    void deliverLocalAnswer(CoachLocalActionResult local, const ReplyHandler& done);
    void startModelRequest(const std::shared_ptr<LLMTask>& task);
    void requestWithEnrichment(const std::shared_ptr<LLMTask>& task, CoachConversation conversation,
                               std::optional<CoachReplyEnrichment> enrichment);
    void finishModelRequest(const std::shared_ptr<LLMTask>& task, CoachConversation conversation,
                            std::optional<CoachCard> card, std::string reply,
                            std::exception_ptr error);
    std::filesystem::path conversationFile() const;

    Services services_;
    std::shared_ptr<CoachContextProvider> contextProvider_;
    const std::string conversationNamespace_;
    LocalActionResolver resolveLocalAction_;
    const bool allowsLLMCompletion_;

    std::vector<CoachConversation> conversations_;
    std::optional<CoachConversation> currentConversation_;
    bool isThinking_ = false;
    bool isLoadingManual_ = false;
    bool manualReady_ = false;
    std::optional<std::string> error_;
    std::function<void(const CoachLesson&)> onLocalLessonDelivered_;
    ReplyEnrichmentProvider replyEnrichmentProvider_;
    std::shared_ptr<LLMTask> activeLLMTask_;

    ObserverList<Property> observers_;
    // Work posted to the main queue holds a weak reference and ends without
    // effect once the coach is gone.
    std::shared_ptr<AICoach*> self_;
};

}  // namespace tovira
