#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include "coach/core/AICoach.h"
#include "coach/core/StaticCoachContextProvider.h"
#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "coach/views/CoachSettingsModel.h"
#include "coach/views/CoachViews.h"
#include "coach/views/CoachWorkspaceModel.h"
#include "tests/coach/CoachServices.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/QtLoop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestTree.h"

namespace tovira {
namespace {

namespace platform = qivra::platform;

// The host's symbols are not the coach's to test: a blank image for each.
class BlankSymbols final : public QQuickImageProvider {
public:
    BlankSymbols() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString&, QSize* size, const QSize& requested) override {
        const QSize made = requested.isValid() ? requested : QSize(16, 16);
        if (size) *size = made;
        QImage image(made, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }
};

// The sizes a coach view is seen at: a wide window and a tall, narrow one.
constexpr QSize wide(1100, 700);
constexpr QSize tall(700, 900);

// Saves what `window` shows to the build tree's screenshots/<name>.png.
void save(QQuickWindow& window, const QString& name) {
    QCoreApplication::processEvents();
    const QString folder =
        QString::fromStdString(qivra::testing::inBuildTree(QIVRA_SCREENSHOT_DIR).string());
    QDir().mkpath(folder);
    const QImage image = window.grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Lays `window` and its one view out at `size`.
void resize(QQuickWindow& window, QSize size) {
    window.resize(size);
    for (QQuickItem* view : window.contentItem()->childItems())
        view->setSize(size);
    QCoreApplication::processEvents();
}

// Saves `window` wide as <name>.png and tall as <name>-700x900.png, and
// leaves it wide.
void screenshot(QQuickWindow& window, const QString& name) {
    save(window, name);
    resize(window, tall);
    save(window, name + QStringLiteral("-700x900"));
    resize(window, wide);
}

// Scrolls every list under `item` to its end.
void scrollListsToEnd(QQuickItem* item) {
    if (item->inherits("QQuickListView")) QMetaObject::invokeMethod(item, "positionViewAtEnd");
    for (QQuickItem* child : item->childItems())
        scrollListsToEnd(child);
}

QStringList warnings;
void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) warnings.append(message);
}

// Every shown text and accessible name under `item`.
void texts(QQuickItem* item, QStringList& into) {
    if (!item->isVisible()) return;
    for (const char* name : {"text", "placeholderText"}) {
        const QVariant value = item->property(name);
        if (value.isValid()) into.append(value.toString());
    }
    // Read from the attached property: QAccessible's cache outlives the
    // objects of an earlier test in this process.
    const QVariant name =
        QQmlProperty::read(item, QStringLiteral("Accessible.name"), qmlContext(item));
    if (name.isValid()) into.append(name.toString());
    for (QQuickItem* child : item->childItems())
        texts(child, into);
}

class CoachViewsQmlTest : public ::testing::Test {
protected:
    CoachViewsQmlTest() {
        engine.addImageProvider(QStringLiteral("symbol"), new BlankSymbols);
        warnings.clear();
        previous = qInstallMessageHandler(collect);
    }
    ~CoachViewsQmlTest() override { qInstallMessageHandler(previous); }

    // Makes the view in a window and lets it lay out.
    std::unique_ptr<QObject> make(const char* file, const char* property, QObject* model) {
        QQmlComponent component(&engine, coachViewUrl(QLatin1String(file)));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        if (!component.isReady()) return nullptr;
        std::unique_ptr<QObject> view(component.createWithInitialProperties(
            {{QLatin1String(property), QVariant::fromValue(model)}}));
        auto* item = qobject_cast<QQuickItem*>(view.get());
        EXPECT_TRUE(item);
        item->setParentItem(window.contentItem());
        resize(window, wide);
        window.show();
        QCoreApplication::processEvents();
        return view;
    }

    qivra::testing::QtTestApp<QGuiApplication> app;
    QtMessageHandler previous = nullptr;
    QQmlEngine engine;
    QQuickWindow window;
    // A model server that holds its answers, so the coach stays thinking.
    qivra::testing::LoopbackHttpServer server;
    testing::CoachServices s{testing::loopbackOptions(server.baseURL())};
    // Local answers of every kind, so the chat shows each without a model.
    static std::optional<CoachLocalActionResult> localAnswer(const std::string& question) {
        CoachLocalActionResult result;
        if (question == "lesson") {
            CoachLesson lesson;
            lesson.title = "Set up *speech*";
            lesson.blocks = {
                CoachLesson::Block::callout(
                    {"Tip", "Use **Ctrl+Return**", CoachLesson::Callout::Tone::tip}),
                CoachLesson::Block::stepGroup({"Open",
                                               {{"1. Choose:", CoachLesson::Line::Kind::numbered},
                                                {"Alex", CoachLesson::Line::Kind::bullet}}}),
                CoachLesson::Block::text("Then `save`.")};
            lesson.suggestions = {"And then?"};
            lesson.canvasPoster = CoachLesson::CanvasPoster{"Poster", {"a"}, std::nullopt};
            result.lesson = lesson;
        } else if (question == "card") {
            result.card = CoachCard{
                CoachCard::Style::warning, "Seen", "", {{"Items", {"*starred*"}}}, {"Next"}};
        } else if (question == "text") {
            result.message = "Here is **how**: run `make`.";
        } else if (question == "steps") {
            result.message =
                "Do this:\nStep 1: Open [docs](https://example.org)\n1. Pick:\n- a\nStep 2: Save "
                "<b>";
        } else {
            return std::nullopt;
        }
        return result;
    }

    AICoach coach{AICoach::Services{s.settings, s.client, s.loop, s.workers, s.loop},
                  std::make_shared<StaticCoachContextProvider>("Qivra", "S", "A manual."), "qivra",
                  &CoachViewsQmlTest::localAnswer};
};

TEST_F(CoachViewsQmlTest, TheWorkspaceShowsEveryKindOfMessageWithoutAWarning) {
    CoachWorkspaceHost host;
    host.branding.title = "Tovira";
    host.branding.inputPlaceholder = "Ask anything...";
    host.branding.noAPIKeyMessage = "Set up your AI provider key in the coach's settings.";
    host.openSettings = [] {};
    int canvasCalls = 0;
    host.openInCanvas = [&](const CoachLesson&) { ++canvasCalls; };
    CoachWorkspaceModel model(coach, std::move(host), s.loop, s.loop, s.workspace);
    auto view = make("CoachWorkspaceView.qml", "workspace", &model);
    ASSERT_TRUE(view);
    // No conversation yet: the start state.
    QStringList start;
    texts(qobject_cast<QQuickItem*>(view.get()), start);
    for (const char* expected : {"No conversations yet", "Start a Conversation"})
        EXPECT_TRUE(start.contains(QLatin1String(expected)))
            << expected << "\n"
            << start.join(QLatin1Char('|')).toStdString();
    screenshot(window, QStringLiteral("coach-start"));
    // The local answers below are given only with a provider set up.
    s.settings.selectProvider(CoachConfig::Provider::local);
    model.newConversation();
    // The chat scrolls to each new reply, so each is seen as it comes.
    QStringList shown;
    for (const char* question : {"text", "steps", "lesson", "card"}) {
        model.chooseSuggestion(QString::fromLatin1(question));
        s.loop.runUntilIdle();
        QCoreApplication::processEvents();
        texts(qobject_cast<QQuickItem*>(view.get()), shown);
    }
    // A question for the model, which has not answered yet.
    server.hang();
    model.chooseSuggestion(QStringLiteral("Why?"));
    s.loop.runUntilIdle();
    server.waitForRequests(1);
    coach.setError("NO_API_KEY");
    QCoreApplication::processEvents();
    // The banner took room from the chat: scrolled down, as a reader would.
    scrollListsToEnd(qobject_cast<QQuickItem*>(view.get()));
    QCoreApplication::processEvents();
    texts(qobject_cast<QQuickItem*>(view.get()), shown);
    ASSERT_EQ(model.messages()->rowCount(), 9);
    screenshot(window, QStringLiteral("coach-conversation"));
    EXPECT_GE(canvasCalls, 1) << "the lesson's poster opens in the canvas as it appears";
    for (const char* expected :
         {"Message", "Ask anything...", "Set up your AI provider key in the coach's settings.",
          "Send", "Here is how: run make.", "Thinking...", "The coach needs an AI provider",
          "Open Settings", "Dismiss", "Coach Settings", "steps", "Open docs",
          "1. Pick:", "Save <b>", "Set up *speech*", "*starred*", "AI Canvas", "Next", "And then?"})
        EXPECT_TRUE(shown.contains(QLatin1String(expected)))
            << expected << "\n"
            << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// Without a provider the chat says so before anything is asked, with a
// button to the coach settings; a question, even one the product could answer
// itself, gets that notice and nothing else until a provider is set up.
TEST_F(CoachViewsQmlTest, WithoutAProviderTheChatSaysSoAtOnceAndAnswersNothingElse) {
    int settingsOpened = 0;
    CoachWorkspaceHost host;
    host.branding.noAPIKeyMessage = "Set up your AI provider key in the coach's settings.";
    host.openSettings = [&] { ++settingsOpened; };
    CoachWorkspaceModel model(coach, std::move(host), s.loop, s.loop, s.workspace);
    s.settings.selectProvider(CoachConfig::Provider::openai);
    ASSERT_TRUE(model.needsProvider()) << "no key in the keyring";
    auto view = make("CoachWorkspaceView.qml", "workspace", &model);
    ASSERT_TRUE(view);
    model.newConversation();
    QCoreApplication::processEvents();
    const auto shown = [&] {
        QStringList all;
        texts(qobject_cast<QQuickItem*>(view.get()), all);
        return all;
    };
    EXPECT_TRUE(shown().contains(QStringLiteral("The coach needs an AI provider")))
        << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(shown().contains(QStringLiteral("Dismiss"))) << "it is a state, not a message";
    screenshot(window, QStringLiteral("coach-no-provider"));

    auto* button = view->findChild<QQuickItem*>(QStringLiteral("coachProviderSettings"));
    ASSERT_TRUE(button);
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      button->mapToScene({button->width() / 2, button->height() / 2}).toPoint());
    EXPECT_EQ(settingsOpened, 1);

    // "card" has a local answer: none is given.
    model.chooseSuggestion(QStringLiteral("card"));
    s.loop.runUntilIdle();
    QCoreApplication::processEvents();
    ASSERT_EQ(model.messages()->rowCount(), 1) << "the question alone";
    EXPECT_EQ(coach.error(), "NO_API_KEY");
    EXPECT_FALSE(shown().contains(QStringLiteral("Seen")));
    EXPECT_TRUE(server.requests().empty());

    // A key typed in the settings: the notice goes, the product answers.
    model.dismissError();
    s.settings.setApiKey("sk-typed");
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.needsProvider());
    EXPECT_FALSE(shown().contains(QStringLiteral("The coach needs an AI provider")));
    model.chooseSuggestion(QStringLiteral("card"));
    s.loop.runUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.messages()->rowCount(), 3);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// The chat's message list under `view`, once its loader has made it.
QQuickItem* messageList(QObject* view) {
    auto* loader = view->findChild<QObject*>(QStringLiteral("coachMessages"));
    return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
}

TEST_F(CoachViewsQmlTest, TheChatOpensAtTheLatestMessageOfEachConversation) {
    s.settings.selectProvider(CoachConfig::Provider::local);
    CoachWorkspaceHost host;
    host.openSettings = [] {};
    host.openInCanvas = [](const CoachLesson&) {};
    CoachWorkspaceModel model(coach, std::move(host), s.loop, s.loop, s.workspace);
    // Two conversations of the same length, each taller than the window.
    for (int conversation = 0; conversation < 2; ++conversation) {
        model.newConversation();
        for (int question = 0; question < 15; ++question) {
            model.chooseSuggestion(QStringLiteral("steps"));
            s.loop.runUntilIdle();
        }
    }
    auto view = make("CoachWorkspaceView.qml", "workspace", &model);
    ASSERT_TRUE(view);
    QQuickItem* list = nullptr;
    ASSERT_TRUE(qivra::testing::waitUntil([&] {
        return (list = messageList(view.get())) != nullptr && list->property("count").toInt() == 30;
    }));
    ASSERT_GT(list->property("contentHeight").toReal(), list->height());
    // The latest message is shown whole: made, and ending inside the view.
    const auto latestShown = [&] {
        QQuickItem* latest = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, latest),
                                  Q_ARG(int, list->property("count").toInt() - 1));
        const qreal top = list->property("contentY").toReal();
        return latest && latest->isVisible() && latest->y() >= top &&
               latest->y() + latest->height() <= top + list->height();
    };
    EXPECT_TRUE(qivra::testing::waitUntil(latestShown, 5)) << "opened at the top of the chat";
    // The other conversation has as many messages: a switch still shows its end.
    list->setProperty("contentY", list->property("originY"));
    const int other = model.property("currentConversationIndex").toInt() == 0 ? 1 : 0;
    model.selectConversation(other);
    s.loop.runUntilIdle();
    EXPECT_TRUE(qivra::testing::waitUntil(latestShown, 5)) << "switched to the top of a chat";
    // The reader scrolls back with the wheel: rows made above change the
    // chat's height, and the view stays where the reader put it.
    const QPointF centre = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    QWheelEvent wheel(centre, window.mapToGlobal(centre), {}, QPoint(0, 600), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &wheel);
    ASSERT_TRUE(qivra::testing::waitUntil([&] { return !list->property("moving").toBool(); }));
    const qreal readerAt = list->property("contentY").toReal();
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(latestShown());
    EXPECT_EQ(list->property("contentY").toReal(), readerAt);
}

TEST_F(CoachViewsQmlTest, TheSettingsFormNeverShowsASavedKey) {
    s.settings.selectProvider(CoachConfig::Provider::openai);
    s.settings.setApiKey("sk-SENTINEL");
    UnsupportedOnDeviceRuntime onDevice;
    CoachSettingsModel model(s.settings, onDevice);
    auto view = make("CoachSettingsView.qml", "settings", &model);
    ASSERT_TRUE(view);
    QStringList shown;
    texts(qobject_cast<QQuickItem*>(view.get()), shown);
    EXPECT_FALSE(shown.join(QLatin1Char('\n')).contains(QLatin1String("sk-SENTINEL")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Key saved \u2014 type a new key to replace it")))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("API key")))
        << shown.join(QLatin1Char('|')).toStdString();
    screenshot(window, QStringLiteral("coach-settings-openai"));
    const auto& providers = CoachConfig::selectableProviders;
    for (const auto provider : {CoachConfig::Provider::local, CoachConfig::Provider::custom}) {
        model.chooseProvider(static_cast<int>(
            std::find(providers.begin(), providers.end(), provider) - providers.begin()));
        screenshot(window,
                   QStringLiteral("coach-settings-") + QString::fromUtf8(storageID(provider)));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tovira
