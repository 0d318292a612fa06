#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "coach/core/AICoach.h"
#include "coach/core/CoachBundledManual.h"
#include "coach/core/CoachPromptBudget.h"
#include "coach/core/CoachSystemPrompt.h"
#include "coach/core/CoachText.h"
#include "coach/core/StaticCoachContextProvider.h"
#include "platform/files/AtomicFile.h"
#include "platform/log/SystemLog.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "platform/time/ThreadWorkers.h"
#include "tests/coach/CoachServices.h"
#include "tests/coach/SimulatedOnDeviceRuntime.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace tovira {
namespace {

using nlohmann::json;
using Provider = CoachConfig::Provider;
using Property = AICoach::Property;
using Role = CoachMessage::Role;
namespace platform = qivra::platform;

constexpr const char* openAIReply = R"({"choices":[{"message":{"content":"Open Speech."}}]})";

// A host whose texts and local answers the test scripts, counting its calls.
class ScriptedProvider final : public CoachContextProvider, public CoachLocalActionHandler {
public:
    std::string manual;
    std::string summary;
    std::string activity;
    std::optional<CoachLocalActionResult> localAnswer;
    int manualReads = 0;
    int activityReads = 0;

    std::string configurationSummary() override { return summary; }
    std::string manualText() override {
        ++manualReads;
        return manual;
    }
    std::optional<std::string> shortcutInfo(const std::string&) override { return std::nullopt; }
    std::string recentActivity(int) override {
        ++activityReads;
        return activity;
    }
    std::optional<CoachLocalActionResult> handleLocalActionRequest(const std::string&) override {
        return localAnswer;
    }
};

class AICoachTest : public ::testing::Test {
protected:
    AICoachTest() {
        server.respond(200, openAIReply);
        runtime.version = {26, 0};
    }

    LLMClientOptions options() { return testing::loopbackOptions(server.baseURL()); }

    std::unique_ptr<AICoach> makeCoach(std::shared_ptr<CoachContextProvider> provider = nullptr,
                                       AICoach::LocalActionResolver resolver = {},
                                       bool allowsLLM = true) {
        return std::make_unique<AICoach>(AICoach::Services{settings, client, loop, workers, loop},
                                         std::move(provider), "qivra", std::move(resolver),
                                         allowsLLM);
    }

    // The server reached as a custom endpoint of `provider`.
    void configure(Provider provider, std::string key = "sk-test", bool endpoint = true) {
        settings.selectProvider(provider);
        settings.setApiKey(std::move(key));
        settings.setCustomEndpoint(endpoint ? server.baseURL() + "/v1/chat/completions" : "");
    }

    // Runs the main queue until `done` holds; workers run on real threads.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            loop.runUntilIdle();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::optional<CoachMessage> ask(AICoach& coach, const std::string& question) {
        bool answered = false;
        std::optional<CoachMessage> reply;
        coach.sendAndReturnReply(question, [&](std::optional<CoachMessage> message) {
            reply = std::move(message);
            answered = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return answered; })) << question;
        return reply;
    }

    std::filesystem::path file() const { return folder / "qivra-conversations.json"; }
    std::string fileText() const { return platform::readWholeFile(file()).value_or(""); }
    json fileJSON() const { return json::parse(fileText()); }

    qivra::testing::TempFolder temp;
    std::filesystem::path folder = temp / "Halvane" / "Tovira";
    platform::SimulatedSecretStore secrets;
    CoachSettingsStore settings{secrets, folder, PlatformVersion{}, "com.halvane.tovira",
                                "coach-api-key"};
    platform::VirtualTimeLoop loop;
    platform::ThreadWorkers workers;
    qivra::testing::LoopbackHttpServer server;
    platform::CurlHttpClient http;
    testing::SimulatedOnDeviceRuntime runtime;
    LLMClient client{http, runtime, options()};
};

TEST_F(AICoachTest, AQuestionGoesOutWithTheManualAndContextAndTheReplyIsStored) {
    const std::string manual = *CoachBundledManual::text({});
    configure(Provider::openai);
    auto coach = makeCoach(std::make_shared<StaticCoachContextProvider>("Demo", "S", manual));

    const auto reply = ask(*coach, "How do I set up speech?");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->role, Role::assistant);
    EXPECT_EQ(reply->content, "Open Speech.");

    ASSERT_EQ(server.requests().size(), 1u);
    const json sent = json::parse(server.requests()[0].body)["messages"];
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["role"], "system");
    const std::string system = sent[0]["content"];
    const std::string expected =
        CoachSystemPrompt::persona() + "\n\n--- APP GUIDE ---\n\n" +
        CoachPromptBudget::relevantManualExcerpt(
            manual, "How do I set up speech?",
            CoachPromptBudget::manualExcerptLimit(Provider::openai)) +
        "\n\n--- END APP GUIDE ---\n\n\n--- LIVE APP CONTEXT ---\n\nS\n\n--- END LIVE APP "
        "CONTEXT ---\n\n\n--- RECENT ACTIVITY ---\n\nNo live app activity is connected for "
        "Demo.\n\n--- END RECENT ACTIVITY ---\n";
    EXPECT_TRUE(system.starts_with(
        "You are Tovira — a helpful, knowledgeable assistant embedded inside a Linux desktop "
        "app."));
    EXPECT_EQ(system, expected);
    EXPECT_EQ(sent[1], json::parse(R"({"role":"user","content":"How do I set up speech?"})"));

    EXPECT_FALSE(coach->isThinking());
    EXPECT_EQ(coach->error(), std::nullopt);
    ASSERT_EQ(coach->conversations().size(), 1u);
    EXPECT_EQ(coach->currentConversation()->title, "How do I set up speech?");
    EXPECT_EQ(coach->currentConversation()->messages.size(), 2u);

    // Compact, one array, seconds since 2001 and upper-case ids.
    const std::string text = fileText();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const json stored = json::parse(text);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["title"], "How do I set up speech?");
    ASSERT_EQ(stored[0]["messages"].size(), 2u);
    for (const auto& message : stored[0]["messages"]) {
        const std::string id = message["id"];
        EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")));
        // The virtual clock starts at 2026-01-01, 788,918,400 s after 2001-01-01.
        EXPECT_EQ(message["timestamp"], 788918400.0);
    }
    EXPECT_EQ(stored[0]["messages"][1]["content"], "Open Speech.");

    // A restart reads it back.
    coach.reset();
    auto again = makeCoach();
    ASSERT_EQ(again->conversations().size(), 1u);
    EXPECT_EQ(again->currentConversation()->messages.size(), 2u);
}

TEST_F(AICoachTest, AQuestionAskedBeforeTheKeyIsReadWaitsForItInsteadOfGoingOutKeyless) {
    configure(Provider::openai, "sk-held");
    qivra::testing::HeldSecretStore held(secrets);
    CoachSettingsStore heldSettings(held, folder, {}, "com.halvane.tovira", "coach-api-key",
                                    platform::Offload{loop, loop});
    AICoach coach({heldSettings, client, loop, workers, loop}, nullptr, "qivra");
    held.waitForCall();
    EXPECT_FALSE(heldSettings.needsProvider()) << "no verdict while the key is read";
    bool answered = false;
    std::optional<CoachMessage> reply;
    coach.sendAndReturnReply("Which key?", [&](std::optional<CoachMessage> message) {
        reply = std::move(message);
        answered = true;
    });
    EXPECT_TRUE(coach.isThinking());
    EXPECT_EQ(coach.error(), std::nullopt);

    held.release();
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->content, "Open Speech.");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.lastHeader("Authorization"), "Bearer sk-held");
    EXPECT_FALSE(coach.isThinking());
}

TEST_F(AICoachTest, AKeyThatCannotBeReadIsSaidAndReadAgainForTheNextQuestion) {
    configure(Provider::openai, "sk-stored");
    secrets.setFailing(true);
    CoachSettingsStore failing(secrets, folder, {}, "com.halvane.tovira", "coach-api-key",
                               platform::Offload{loop, loop});
    AICoach coach({failing, client, loop, workers, loop}, nullptr, "qivra");
    loop.runUntilIdle();
    EXPECT_EQ(failing.keyState(), CoachSettingsStore::KeyState::failed);

    EXPECT_EQ(ask(coach, "Which key?"), std::nullopt);
    EXPECT_EQ(coach.error(),
              "The API key could not be read. The keyring did not answer: The simulated keyring "
              "is set to fail.");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(coach.isThinking());

    secrets.setFailing(false);
    ASSERT_TRUE(ask(coach, "Which key now?"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.lastHeader("Authorization"), "Bearer sk-stored");
}

TEST_F(AICoachTest, RefusalsKeepTheQuestionAndReachNoServer) {
    struct Case {
        const char* name;
        Provider provider;
        std::string key;
        bool endpoint;
        bool allowsLLM;
        std::optional<std::string> error;  // nothing: sent
    };
    const Case cases[] = {
        {"not allowed", Provider::openai, "sk", true, false, "LOCAL_ONLY"},
        {"openai without key", Provider::openai, "", true, true, "NO_API_KEY"},
        {"anthropic without key", Provider::anthropic, "", false, true, "NO_API_KEY"},
        {"custom without key or endpoint", Provider::custom, "", false, true, "NO_API_KEY"},
        {"custom without key", Provider::custom, "", true, true, std::nullopt},
        {"custom with key, blank endpoint", Provider::custom, "sk", false, true,
         "Custom API requires an endpoint URL (OpenAI-compatible /v1/chat/completions)."},
        {"local without key", Provider::local, "", false, true, std::nullopt},
        {"apple on device without key", Provider::apple, "", false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file());
        configure(c.provider, c.key, c.endpoint);
        server.respond(200, c.provider == Provider::local
                                ? R"({"message":{"content":"Open Speech."}})"
                                : openAIReply);
        auto coach = makeCoach(nullptr, {}, c.allowsLLM);
        const auto requestsBefore = server.requests().size();
        const auto callsBefore = runtime.calls.size();
        const auto reply = ask(*coach, "Hello?");
        const bool reached =
            server.requests().size() > requestsBefore || runtime.calls.size() > callsBefore;
        EXPECT_EQ(coach->error(), c.error);
        EXPECT_EQ(reached, !c.error);
        EXPECT_EQ(reply.has_value(), !c.error);
        const json stored = fileJSON();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]["messages"][0]["content"], "Hello?");
        EXPECT_EQ(stored[0]["messages"].size(), c.error ? 1u : 2u);
    }
}

TEST_F(AICoachTest, ANewerSendCancelsTheOlderRequestAndOwnsTheThinkingState) {
    configure(Provider::openai);
    auto coach = makeCoach();
    server.hang();
    std::optional<std::optional<CoachMessage>> first;
    std::optional<std::optional<CoachMessage>> second;
    coach->sendAndReturnReply("First?", [&](auto reply) { first = reply; });
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == 1; }));
    EXPECT_TRUE(coach->isThinking());

    server.stopHanging();
    std::vector<bool> thinkingSeen;
    coach->addObserver([&](Property property) {
        if (property == Property::isThinking) thinkingSeen.push_back(coach->isThinking());
    });
    coach->sendAndReturnReply("Second?", [&](auto reply) { second = reply; });
    ASSERT_TRUE(pumpUntil([&] { return first && second; }));

    // The cancelled one answers nothing and never clears isThinking.
    EXPECT_EQ(*first, std::nullopt);
    ASSERT_TRUE(*second);
    EXPECT_EQ((*second)->content, "Open Speech.");
    EXPECT_EQ(thinkingSeen, (std::vector<bool>{true, false}));
    EXPECT_EQ(coach->error(), std::nullopt);
    const auto& messages = coach->currentConversation()->messages;
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].content, "First?");
    EXPECT_EQ(messages[1].content, "Second?");
    EXPECT_EQ(messages[2].role, Role::assistant);
    EXPECT_EQ(fileJSON()[0]["messages"].size(), 3u);
    EXPECT_EQ(coach->currentConversation()->title, "First?");
}

TEST_F(AICoachTest, ProviderFailuresBecomeTheirTexts) {
    configure(Provider::openai);
    auto coach = makeCoach();
    const std::pair<int, const char*> cases[] = {
        {429, "The AI provider rate-limited the request. Please wait and try again."},
        {200, "The AI response could not be parsed."},
    };
    for (const auto& [status, text] : cases) {
        server.respond(status, status == 200 ? "not json" : "{}");
        EXPECT_EQ(ask(*coach, "Hi"), std::nullopt);
        EXPECT_EQ(coach->error(), text);
        EXPECT_FALSE(coach->isThinking());
    }
    EXPECT_EQ(fileJSON()[0]["messages"].size(), 2u);  // both questions, saved
}

TEST_F(AICoachTest, AModelReplyKeepsFiveHundredMessagesALocalOneDoesNot) {
    configure(Provider::openai);
    // 499 stored messages: with the question, 500.
    CoachConversation long_ = CoachConversation::make("Long", loop);
    for (int i = 0; i < 499; ++i) {
        long_.append(CoachMessage::make(i % 2 ? Role::assistant : Role::user,
                                        "m" + std::to_string(i), std::nullopt, std::nullopt, loop),
                     loop);
    }
    const std::string stored = json(std::vector{long_}).dump();
    platform::writeFileAtomically(file(), stored);

    auto coach = makeCoach();
    ASSERT_TRUE(ask(*coach, "More?"));
    auto messages = coach->currentConversation()->messages;
    ASSERT_EQ(messages.size(), 500u);
    EXPECT_EQ(messages.front().content, "m1");  // the oldest is gone
    EXPECT_EQ(messages.back().content, "Open Speech.");
    EXPECT_EQ(fileJSON()[0]["messages"].size(), 500u);

    auto provider = std::make_shared<ScriptedProvider>();
    provider->localAnswer = CoachLocalActionResult{"Here.", std::nullopt, std::nullopt};
    coach.reset();
    platform::writeFileAtomically(file(), stored);
    auto local = makeCoach(provider);
    ASSERT_TRUE(ask(*local, "Local?"));
    EXPECT_EQ(local->currentConversation()->messages.size(), 501u);
}

TEST_F(AICoachTest, LocalAnswersComeFromTheProviderOrTheResolver) {
    configure(Provider::openai);
    auto provider = std::make_shared<ScriptedProvider>();
    CoachLesson lesson;
    lesson.title = "Lesson";
    CoachCard card{CoachCard::Style::success, "Card", std::nullopt, {}, {}};
    provider->localAnswer = CoachLocalActionResult{"Done locally.", card, lesson};
    auto coach = makeCoach(provider);
    std::vector<std::string> delivered;
    coach->setOnLocalLessonDelivered([&](const CoachLesson& l) { delivered.push_back(l.title); });
    bool thinking = false;
    coach->addObserver([&](Property p) { thinking |= p == Property::isThinking; });

    const auto reply = ask(*coach, "  Make a shortcut \n");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->content, "Done locally.");
    EXPECT_EQ(reply->card, card);
    EXPECT_EQ(reply->lesson, lesson);
    EXPECT_EQ(delivered, std::vector<std::string>{"Lesson"});
    EXPECT_FALSE(thinking);
    EXPECT_TRUE(server.requests().empty());

    // A resolver given to the coach replaces the provider's answers; a
    // provider that is no handler gives none.
    auto resolved = makeCoach(
        provider, [](const std::string&) { return std::optional<CoachLocalActionResult>(); },
        false);
    EXPECT_EQ(ask(*resolved, "Make a shortcut"), std::nullopt);
    EXPECT_EQ(resolved->error(), "LOCAL_ONLY");
    auto plain = makeCoach(std::make_shared<StaticCoachContextProvider>("Demo", "", ""), {}, false);
    EXPECT_EQ(ask(*plain, "Make a shortcut"), std::nullopt);
    EXPECT_EQ(plain->error(), "LOCAL_ONLY");
}

// Without a provider the coach says so at once: no local answer stands in
// for the model's, and the question is kept. A custom endpoint needs no key;
// a key still being read is no verdict yet.
TEST_F(AICoachTest, WithoutAProviderNoLocalAnswerIsGiven) {
    struct Case {
        const char* name;
        Provider provider;
        std::string key;
        bool endpoint;
        bool answered;
    };
    const Case cases[] = {
        {"openai without key", Provider::openai, "", true, false},
        {"gemini with a blank key", Provider::gemini, "  ", true, false},
        {"custom without key or endpoint", Provider::custom, "", false, false},
        {"custom endpoint without key", Provider::custom, "", true, true},
        {"openai with key", Provider::openai, "sk", true, true},
        {"local", Provider::local, "", false, true},
    };
    auto provider = std::make_shared<ScriptedProvider>();
    provider->localAnswer = CoachLocalActionResult{"Done locally.", std::nullopt, std::nullopt};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file());
        configure(c.provider, c.key, c.endpoint);
        EXPECT_EQ(settings.needsProvider(), !c.answered);
        auto coach = makeCoach(provider);
        const auto reply = ask(*coach, "Make a shortcut");
        EXPECT_EQ(reply.has_value(), c.answered);
        EXPECT_EQ(coach->error(),
                  c.answered ? std::nullopt : std::optional<std::string>("NO_API_KEY"));
        EXPECT_EQ(coach->currentConversation()->messages.front().content, "Make a shortcut");
        EXPECT_TRUE(server.requests().empty());
    }
}

// A host's answer that takes a while: the coach thinks until it arrives,
// then stores and hands it on as any local answer.
TEST_F(AICoachTest, ALaterLocalAnswerArrivesWhileTheCoachThinks) {
    configure(Provider::openai);
    std::function<void(CoachLocalActionResult)> deliver;
    CoachLocalActionResult later;
    later.later = [&](std::function<void(CoachLocalActionResult)> d) { deliver = std::move(d); };
    auto coach = makeCoach(nullptr, [&](const std::string&) { return std::optional(later); });
    std::optional<CoachMessage> reply;
    bool answered = false;
    coach->sendAndReturnReply("click this", [&](std::optional<CoachMessage> message) {
        reply = std::move(message);
        answered = true;
    });
    loop.runUntilIdle();
    ASSERT_TRUE(deliver);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(coach->isThinking());
    EXPECT_EQ(coach->currentConversation()->messages.size(), 1u);  // the question

    deliver(CoachLocalActionResult{"Clicked.", std::nullopt, std::nullopt});
    ASSERT_TRUE(answered && reply);
    EXPECT_EQ(reply->content, "Clicked.");
    EXPECT_FALSE(coach->isThinking());
    EXPECT_EQ(coach->currentConversation()->messages.back().content, "Clicked.");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AICoachTest, TitlesComeFromTheFirstQuestion) {
    auto provider = std::make_shared<ScriptedProvider>();
    provider->localAnswer = CoachLocalActionResult{"ok", std::nullopt, std::nullopt};
    const std::string sixty(60, 'a');
    const std::string fifty(50, 'b');
    const std::string emoji = std::string(49, 'c') + "👍🏽";  // 50 characters
    const std::pair<std::string, std::string> cases[] = {
        {sixty, std::string(50, 'a') + "..."},
        {fifty, fifty},
        {emoji, emoji},
        {emoji + "d", emoji + "..."},
    };
    for (const auto& [question, title] : cases) {
        std::filesystem::remove(file());
        auto coach = makeCoach(provider);
        ask(*coach, question);
        EXPECT_EQ(coach->currentConversation()->title, title);
        ask(*coach, "Second question");
        EXPECT_EQ(coach->currentConversation()->title, title);
    }
    auto coach = makeCoach(provider);
    bool changed = false;
    coach->addObserver([&](Property) { changed = true; });
    EXPECT_EQ(ask(*coach, " \n\t "), std::nullopt);
    EXPECT_FALSE(changed);
}

TEST_F(AICoachTest, EnrichmentAddsItsSectionAndCardsLandOnTheReply) {
    configure(Provider::openai);
    auto coach = makeCoach();
    const CoachCard card{CoachCard::Style::info, "Seen", std::nullopt, {}, {}};
    std::string section;
    coach->setReplyEnrichmentProvider([&](AICoach::EnrichmentReply reply) {
        // Answers later, as a host that looks at the screen first.
        loop.post([&, reply] { reply(CoachReplyEnrichment{section, card}); });
    });
    auto reply = ask(*coach, "What is this?");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->card, card);
    EXPECT_EQ(json::parse(server.requests().back().body)["messages"][0]["content"],
              CoachSystemPrompt::persona());

    section = "A Save button.";
    ask(*coach, "And now?");
    const std::string system = json::parse(server.requests().back().body)["messages"][0]["content"];
    EXPECT_EQ(system,
              CoachSystemPrompt::persona() +
                  "\n\n--- LIVE DESKTOP OBSERVATION (read-only) ---\n\nA Save button.\n\nUse "
                  "this observation to ground your answer. Do not claim you clicked or "
                  "typed anything.\n\n--- END LIVE DESKTOP OBSERVATION ---\n");
}

TEST_F(AICoachTest, SystemPromptTable) {
    auto provider = std::make_shared<ScriptedProvider>();
    auto withProvider = makeCoach(provider);
    auto without = makeCoach();
    CoachConfig apple;
    apple.provider = Provider::apple;
    CoachConfig openai;
    openai.provider = Provider::openai;

    EXPECT_EQ(without->buildSystemPrompt(openai, "q", std::nullopt), CoachSystemPrompt::persona());
    EXPECT_EQ(withProvider->buildSystemPrompt(apple, "q", std::nullopt),
              CoachSystemPrompt::persona());
    EXPECT_EQ(provider->activityReads, 0);

    provider->manual = "  \n ";
    EXPECT_EQ(
        withProvider->buildSystemPrompt(apple, "q", std::nullopt),
        CoachSystemPrompt::persona() + "\n\n--- APP GUIDE ---\n\n\n\n--- END APP GUIDE ---\n");

    // The excerpt is chosen for the last user question, and stored system
    // messages are never sent.
    const std::string talk(500, 't');
    provider->manual = "## Alpha\n\n" + std::string(2000, 'a') + "\n\n## Speech\n\n" + talk;
    CoachConversation conversation = CoachConversation::make("c", loop);
    for (auto [role, text] :
         {std::pair{Role::user, "speech please"}, std::pair{Role::system, "hidden"},
          std::pair{Role::assistant, "answer"}}) {
        conversation.append(CoachMessage::make(role, text, std::nullopt, std::nullopt, loop), loop);
    }
    const auto messages = withProvider->buildMessages(conversation, apple, std::nullopt);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1], (LLMMessage{"user", "speech please"}));
    EXPECT_EQ(messages[2], (LLMMessage{"assistant", "answer"}));
    EXPECT_NE(messages[0].content.find("--- APP GUIDE ---\n\n### Speech\n\n" + talk +
                                       "\n\n--- END APP GUIDE ---\n"),
              std::string::npos);
}

TEST_F(AICoachTest, ConversationsAreCreatedSelectedAndDeleted) {
    auto coach = makeCoach();
    EXPECT_TRUE(coach->conversations().empty());
    EXPECT_EQ(coach->currentConversation(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(file()));

    coach->newConversation();
    EXPECT_EQ(coach->currentConversation()->title, "Conversation 1");
    EXPECT_EQ(fileJSON().size(), 1u);
    coach->newConversation();
    coach->newConversation();
    coach->newConversation();
    auto titles = [&] {
        std::vector<std::string> out;
        for (const auto& c : coach->conversations())
            out.push_back(c.title);
        return out;
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{"Conversation 4", "Conversation 3",
                                                  "Conversation 2", "Conversation 1"}));
    EXPECT_EQ(coach->currentConversation()->title, "Conversation 4");

    const auto second = coach->conversations()[2];
    coach->deleteConversation(second);
    coach->newConversation();
    EXPECT_EQ(coach->currentConversation()->title, "Conversation 4");  // titles may repeat

    // Selecting writes nothing.
    const std::string before = fileText();
    std::filesystem::remove(file());
    coach->selectConversation(coach->conversations()[3]);
    EXPECT_FALSE(std::filesystem::exists(file()));
    platform::writeFileAtomically(file(), before);

    // Deleting another leaves the current; deleting the current picks the first.
    const auto current = *coach->currentConversation();
    coach->deleteConversation(coach->conversations()[0]);
    EXPECT_EQ(coach->currentConversation()->id, current.id);
    coach->deleteConversation(current);
    EXPECT_EQ(coach->currentConversation()->id, coach->conversations()[0].id);
    while (!coach->conversations().empty())
        coach->deleteConversation(coach->conversations()[0]);
    EXPECT_EQ(coach->currentConversation(), std::nullopt);
    EXPECT_EQ(fileText(), "[]");
}

TEST_F(AICoachTest, AnUnreadableFileIsKeptAsideAndLogsOnce) {
    const char* files[] = {
        R"([{"id":"6B29FC40-CA47-1067-B31D-00DD010662DA","title":"t","messages":[],"createdAt":1}])",
        R"([{"id":"6B29FC40-CA47-1067-B31D-00DD010662DA","title":7,"messages":[],"createdAt":1,"updatedAt":1}])",
        "\xff\xfe[]",
        ("[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]"),
    };
    for (const char* contents : files) {
        SCOPED_TRACE(contents);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        platform::writeFileAtomically(file(), contents);
        platform::SystemLogCapture log;
        auto coach = makeCoach();
        EXPECT_TRUE(coach->conversations().empty());
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("[Tovira] Failed to load conversations: "), 1u);

        coach->newConversation();
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().find("undecodable") != std::string::npos) {
                aside.push_back(platform::readWholeFile(entry.path()).value_or(""));
            }
        }
        EXPECT_EQ(aside, std::vector<std::string>{contents});
        EXPECT_EQ(fileJSON().size(), 1u);
    }
}

TEST_F(AICoachTest, TheManualIsPreloadedOnceUntilItComesBackEmpty) {
    auto provider = std::make_shared<ScriptedProvider>();
    auto coach = makeCoach(provider);
    coach->preloadManual();
    EXPECT_TRUE(coach->isLoadingManual());
    coach->preloadManual();
    loop.runUntilIdle();
    EXPECT_EQ(provider->manualReads, 1);
    EXPECT_FALSE(coach->isLoadingManual());
    EXPECT_FALSE(coach->manualReady());

    provider->manual = "# Manual";
    coach->preloadManual();
    loop.runUntilIdle();
    EXPECT_EQ(provider->manualReads, 2);
    EXPECT_TRUE(coach->manualReady());
    coach->preloadManual();
    loop.runUntilIdle();
    EXPECT_EQ(provider->manualReads, 2);

    // A preload that outlives its coach ends without effect.
    auto gone = makeCoach(provider);
    gone->preloadManual();
    gone.reset();
    loop.runUntilIdle();
    EXPECT_EQ(provider->manualReads, 2);
}

}  // namespace
}  // namespace tovira
