#include <gtest/gtest.h>

#include <QSignalSpy>

#include "coach/core/AICoach.h"
#include "coach/core/StaticCoachContextProvider.h"
#include "coach/views/CoachWorkspaceModel.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "platform/time/ThreadWorkers.h"
#include "tests/coach/SimulatedOnDeviceRuntime.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace tovira {
namespace {

namespace platform = qivra::platform;
using Provider = CoachConfig::Provider;

class CoachWorkspaceModelTest : public ::testing::Test {
protected:
    CoachWorkspaceModelTest() {
        server.respond(200,
                       R"({"choices":[{"message":{"content":"Here is **how**: run `make`."}}]})");
        settings.selectProvider(Provider::openai);
        settings.setCustomEndpoint(server.baseURL() + "/v1/chat/completions");
    }

    LLMClientOptions options() {
        LLMClientOptions result;
        result.hosts = {server.baseURL(), server.baseURL(), server.baseURL(), server.baseURL()};
        result.requestTimeout = platform::seconds(20);
        result.ollamaTimeout = platform::seconds(20);
        return result;
    }

    std::unique_ptr<CoachWorkspaceModel> makeModel(CoachWorkspaceHost host = {}) {
        host.branding.title = "Tovira";
        host.branding.suggestions = {"How do I connect an AI to control my computer?"};
        return std::make_unique<CoachWorkspaceModel>(coach, std::move(host), loop, loop, workspace);
    }

    // Runs the main queue until `done` holds; the model request runs on a
    // real worker thread.
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            loop.runUntilIdle();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::vector<std::string> currentTexts() const {
        std::vector<std::string> texts;
        if (coach.currentConversation())
            for (const auto& message : coach.currentConversation()->messages)
                texts.push_back(message.content);
        return texts;
    }

    qivra::testing::TempFolder temp;
    platform::SimulatedSecretStore secrets;
    CoachSettingsStore settings{secrets, temp / "coach", PlatformVersion{}, "com.halvane.tovira",
                                "coach-api-key"};
    platform::VirtualTimeLoop loop;
    platform::ThreadWorkers workers;
    platform::SimWorkspace workspace;
    qivra::testing::LoopbackHttpServer server;
    platform::CurlHttpClient http;
    testing::SimulatedOnDeviceRuntime runtime;
    LLMClient client{http, runtime, options()};
    AICoach coach{AICoach::Services{settings, client, loop, workers, loop},
                  std::make_shared<StaticCoachContextProvider>("Qivra", "S", "A manual."), "qivra"};
};

TEST_F(CoachWorkspaceModelTest, TheSendActionTrimsEmptiesTheFieldFirstAndSendsOnce) {
    std::vector<std::string> sent;
    CoachWorkspaceHost host;
    host.sendMessage = [&](const std::string& text) { sent.push_back(text); };
    auto model = makeModel(std::move(host));
    model->newConversation();

    struct Case {
        const char* typed;
        bool canSend;
        const char* sentText;  // nullptr: nothing sent
        const char* left;      // the field afterwards
    };
    const Case cases[] = {
        {"  \n", true, nullptr, "  \n"},
        {" hi \n", true, "hi", ""},
        {"", false, nullptr, ""},
    };
    for (const auto& c : cases) {
        sent.clear();
        model->setMessageInput(QString::fromUtf8(c.typed));
        EXPECT_EQ(model->canSend(), c.canSend) << c.typed;
        std::string fieldWhenSent = "not sent";
        model->send();
        EXPECT_EQ(model->messageInput().toStdString(), c.left) << c.typed;
        EXPECT_TRUE(sent.empty()) << "the send waits for the main queue";
        loop.runUntilIdle();
        if (c.sentText) {
            EXPECT_EQ(sent, std::vector<std::string>{c.sentText});
        } else {
            EXPECT_TRUE(sent.empty()) << c.typed;
        }
    }
    // The host's send replaced the coach's: nothing reached the conversation.
    EXPECT_TRUE(currentTexts().empty());
    EXPECT_TRUE(server.requests().empty());

    model->chooseSuggestion(QStringLiteral(" How do I connect an AI to control my computer? "));
    EXPECT_TRUE(model->messageInput().isEmpty());
    loop.runUntilIdle();
    EXPECT_EQ(sent, std::vector<std::string>{"How do I connect an AI to control my computer?"});
}

TEST_F(CoachWorkspaceModelTest, ReturnSendsWhileThinkingThoughSendIsDisabledAndTheReplyIsInserted) {
    settings.setApiKey("sk-test");
    auto model = makeModel();
    model->newConversation();
    QSignalSpy inserted(model->messages(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model->messages(), &QAbstractItemModel::modelReset);
    QSignalSpy scrolls(model.get(), &CoachWorkspaceModel::scrollRequested);

    server.hang();
    model->setMessageInput(QStringLiteral("How do I build?"));
    model->send();
    ASSERT_TRUE(pumpUntil([&] { return coach.isThinking(); }));
    EXPECT_TRUE(model->thinking());
    model->setMessageInput(QStringLiteral("And then?"));
    EXPECT_FALSE(model->canSend()) << "Send is disabled while a reply is pending";
    bool thinkingScroll = false;
    for (const auto& call : scrolls)
        thinkingScroll |= call.at(0).toString() == QLatin1String("thinking");
    EXPECT_TRUE(thinkingScroll);

    model->send();  // Return
    loop.runUntilIdle();
    EXPECT_TRUE(model->messageInput().isEmpty());
    server.stopHanging();
    server.release();
    ASSERT_TRUE(pumpUntil([&] { return !coach.isThinking() && currentTexts().size() == 3; }));
    EXPECT_EQ(currentTexts(), (std::vector<std::string>{"How do I build?", "And then?",
                                                        "Here is **how**: run `make`."}));
    EXPECT_TRUE(model->canSend() == false);  // the field is empty
    EXPECT_EQ(reset.count(), 0) << "messages change by insert, never by reset";
    EXPECT_GE(inserted.count(), 3);

    auto* messages = model->messages();
    ASSERT_EQ(messages->rowCount(), 3);
    const QModelIndex reply = messages->index(2, 0);
    EXPECT_EQ(messages->data(reply, CoachMessageListModel::plainTextRole).toString(),
              QStringLiteral("Here is how: run make."));
    EXPECT_EQ(messages->data(reply, CoachMessageListModel::contentKindRole).toString(),
              QStringLiteral("assistant"));
    EXPECT_EQ(scrolls.last().at(0).toString().toStdString(),
              coach.currentConversation()->messages.back().id.uuidString());
}

TEST_F(CoachWorkspaceModelTest, ConversationsStartSelectAndDelete) {
    auto model = makeModel();
    EXPECT_TRUE(model->conversations().isEmpty());
    EXPECT_FALSE(model->hasCurrentConversation());

    model->newConversation();
    ASSERT_EQ(model->conversations().size(), 1);
    EXPECT_EQ(model->conversations()[0].toMap()["title"].toString(),
              QStringLiteral("Conversation 1"));
    EXPECT_EQ(model->currentConversationIndex(), 0);
    EXPECT_TRUE(model->showsWelcome());

    loop.advanceBy(platform::seconds(300));
    EXPECT_EQ(model->conversations()[0].toMap()["updated"].toString(),
              QStringLiteral("5 min. ago"));

    model->newConversation();
    ASSERT_EQ(model->conversations().size(), 2);
    const int second = model->currentConversationIndex();
    model->selectConversation(1 - second);
    EXPECT_EQ(model->currentConversationIndex(), 1 - second);

    // Deleting the current one shows the first remaining, then the start state.
    model->deleteConversation(model->currentConversationIndex());
    ASSERT_EQ(model->conversations().size(), 1);
    EXPECT_EQ(model->currentConversationIndex(), 0);
    model->deleteConversation(0);
    EXPECT_TRUE(model->conversations().isEmpty());
    EXPECT_FALSE(model->hasCurrentConversation());
    model->selectConversation(3);  // a row no longer there does nothing
    EXPECT_FALSE(model->hasCurrentConversation());
}

TEST_F(CoachWorkspaceModelTest, AMissingKeyShowsTheKeyCalloutAndDismissClearsIt) {
    bool settingsOpened = false;
    CoachWorkspaceHost host;
    host.openSettings = [&] { settingsOpened = true; };
    auto model = makeModel(std::move(host));
    EXPECT_TRUE(model->canOpenSettings());
    EXPECT_FALSE(model->canOpenGuide());
    model->newConversation();
    model->setMessageInput(QStringLiteral("hi"));
    model->send();
    ASSERT_TRUE(pumpUntil([&] { return !model->errorKind().isEmpty(); }));
    EXPECT_EQ(model->errorKind(), QStringLiteral("apiKey"));
    model->openSettings();
    EXPECT_TRUE(settingsOpened);
    EXPECT_EQ(model->errorKind(), QStringLiteral("apiKey")) << "Open Settings leaves the error";
    model->dismissError();
    EXPECT_TRUE(model->errorKind().isEmpty());
    EXPECT_FALSE(coach.error().has_value());
}

TEST_F(CoachWorkspaceModelTest,
       TheReadyBannerFollowsOnlyALoadSeenOnScreenAndHidesAfterThreeSeconds) {
    {
        // Ready before the view: no banner.
        coach.preloadManual();
        loop.runUntilIdle();
        ASSERT_TRUE(coach.manualReady());
        auto model = makeModel();
        model->appeared();
        loop.runUntilIdle();
        EXPECT_TRUE(model->banner().isEmpty());
    }
    AICoach fresh{AICoach::Services{settings, client, loop, workers, loop},
                  std::make_shared<StaticCoachContextProvider>("Qivra", "S", "A manual."), "other"};
    CoachWorkspaceModel model(fresh, {}, loop, loop, workspace);
    std::vector<QString> banners;
    QObject::connect(&model, &CoachWorkspaceModel::bannerChanged,
                     [&] { banners.push_back(model.banner()); });
    model.appeared();
    loop.runUntilIdle();
    ASSERT_TRUE(fresh.manualReady());
    EXPECT_EQ(model.banner(), QStringLiteral("ready"));
    EXPECT_NE(std::find(banners.begin(), banners.end(), QStringLiteral("loading")), banners.end());
    loop.advanceBy(std::chrono::milliseconds(2999));
    EXPECT_EQ(model.banner(), QStringLiteral("ready"));
    loop.advanceBy(std::chrono::milliseconds(1));
    EXPECT_TRUE(model.banner().isEmpty());
}

TEST_F(CoachWorkspaceModelTest, OnlyWebAndMailLinksReachTheUrlOpener) {
    auto model = makeModel();
    EXPECT_TRUE(model->openLink(QStringLiteral("https://example.org/a")));
    EXPECT_FALSE(model->openLink(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(model->openLink(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(workspace.openedURLs(), std::vector<std::string>{"https://example.org/a"});
}

}  // namespace
}  // namespace tovira
