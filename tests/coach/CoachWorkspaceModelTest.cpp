#include <gtest/gtest.h>

#include <QSignalSpy>

#include "coach/core/AICoach.h"
#include "coach/core/StaticCoachContextProvider.h"
#include "coach/views/CoachWorkspaceModel.h"
#include "tests/coach/CoachServices.h"
#include "tests/support/LoopbackHttpServer.h"

namespace tovira {
namespace {

namespace platform = qivra::platform;
using Provider = CoachConfig::Provider;

class CoachWorkspaceModelTest : public ::testing::Test {
protected:
    CoachWorkspaceModelTest() {
        server.respond(200,
                       R"({"choices":[{"message":{"content":"Here is **how**: run `make`."}}]})");
        s.settings.selectProvider(Provider::openai);
        s.settings.setCustomEndpoint(server.baseURL() + "/v1/chat/completions");
    }

    std::unique_ptr<CoachWorkspaceModel> makeModel(CoachWorkspaceHost host = {}) {
        host.branding.title = "Tovira";
        host.branding.suggestions = {"How do I connect an AI to control my computer?"};
        return std::make_unique<CoachWorkspaceModel>(coach, std::move(host), s.loop, s.loop,
                                                     s.workspace);
    }

    // Runs the main queue until `done` holds; the model request runs on a
    // real worker thread.
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            s.loop.runUntilIdle();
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

    qivra::testing::LoopbackHttpServer server;
    testing::CoachServices s{testing::loopbackOptions(server.baseURL())};
    AICoach coach{AICoach::Services{s.settings, s.client, s.loop, s.workers, s.loop},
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
        s.loop.runUntilIdle();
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
    s.loop.runUntilIdle();
    EXPECT_EQ(sent, std::vector<std::string>{"How do I connect an AI to control my computer?"});
}

TEST_F(CoachWorkspaceModelTest, ReturnSendsWhileThinkingThoughSendIsDisabledAndTheReplyIsInserted) {
    s.settings.setApiKey("sk-test");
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
    s.loop.runUntilIdle();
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

    s.loop.advanceBy(platform::seconds(300));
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
        s.loop.runUntilIdle();
        ASSERT_TRUE(coach.manualReady());
        auto model = makeModel();
        model->appeared();
        s.loop.runUntilIdle();
        EXPECT_TRUE(model->banner().isEmpty());
    }
    AICoach fresh{AICoach::Services{s.settings, s.client, s.loop, s.workers, s.loop},
                  std::make_shared<StaticCoachContextProvider>("Qivra", "S", "A manual."), "other"};
    CoachWorkspaceModel model(fresh, {}, s.loop, s.loop, s.workspace);
    std::vector<QString> banners;
    QObject::connect(&model, &CoachWorkspaceModel::bannerChanged,
                     [&] { banners.push_back(model.banner()); });
    model.appeared();
    s.loop.runUntilIdle();
    ASSERT_TRUE(fresh.manualReady());
    EXPECT_EQ(model.banner(), QStringLiteral("ready"));
    EXPECT_NE(std::find(banners.begin(), banners.end(), QStringLiteral("loading")), banners.end());
    s.loop.advanceBy(std::chrono::milliseconds(2999));
    EXPECT_EQ(model.banner(), QStringLiteral("ready"));
    s.loop.advanceBy(std::chrono::milliseconds(1));
    EXPECT_TRUE(model.banner().isEmpty());
}

TEST_F(CoachWorkspaceModelTest, OnlyWebAndMailLinksReachTheUrlOpener) {
    auto model = makeModel();
    EXPECT_TRUE(model->openLink(QStringLiteral("https://example.org/a")));
    EXPECT_FALSE(model->openLink(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(model->openLink(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(s.workspace.openedURLs(), std::vector<std::string>{"https://example.org/a"});
}

}  // namespace
}  // namespace tovira
