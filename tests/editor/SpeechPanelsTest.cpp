#include <gtest/gtest.h>

#include "editor/speech/SpeechClipboardPanelManager.h"
#include "editor/speech/VoiceWakePanelManager.h"
#include "tests/editor/QmlWindows.h"
#include "tests/editor/SpeechFixture.h"

namespace qivra::editor {
namespace {

using qivra::testing::QmlWindows;

QQuickItem* item(QQuickWindow* window, const char* name) {
    return QmlWindows::findItem(window->contentItem(), name);
}

TEST(SpeechPanels, ClipboardStagingCopiesTheEditedTextAndRestores) {
    testing::SpeechFixture f;
    QmlWindows qml;
    SpeechClipboardPanelManager panel(f.clipboard, qml.engine());
    int pastes = 0, restores = 0;
    panel.present(
        "dictated words", "TextEdit", true, [&] { ++pastes; }, [&] { ++restores; });
    QmlWindows::settle();
    QQuickWindow* window = panel.window();
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    EXPECT_EQ(window->title(), "Clipboard Staging");
    EXPECT_TRUE(window->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(item(window, "paste")->property("text").toString(), "Paste Into TextEdit");
    QmlWindows::screenshot(*window, "speech-clipboard-staging");

    item(window, "stagedText")->setProperty("text", "edited words");
    panel.copyAgain();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.clipboard.text(), "edited words");
    panel.pasteAgain();
    EXPECT_EQ(pastes, 1);
    EXPECT_EQ(panel.statusMessage(), "Tried pasting into TextEdit again.");

    panel.restorePreviousClipboard();
    QmlWindows::settle();
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(panel.statusMessage(), "Restored the previous clipboard contents.");
    EXPECT_FALSE(item(window, "restore")->isVisible());

    panel.close();
    EXPECT_FALSE(window->isVisible());
    panel.present("again", "Other", false, nullptr, nullptr);
    QmlWindows::settle();
    EXPECT_EQ(panel.window(), window);  // made once, kept
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(item(window, "paste")->isVisible());
    panel.pasteAgain();
    EXPECT_EQ(panel.statusMessage(),
              "Clipboard refreshed. Move to your target app and paste manually.");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// Every button of the staging panel inside its padding, whatever the
// application's name, with the restore button shown.
TEST(SpeechPanels, ClipboardStagingButtonsFitThePanel) {
    testing::SpeechFixture f;
    QmlWindows qml;
    SpeechClipboardPanelManager panel(f.clipboard, qml.engine());
    const struct {
        const char* app;
        const char* screenshot;
    } cases[] = {{"TextEdit", nullptr},
                 {"Visual Studio Code - Insiders (Remote Development)",
                  "speech-clipboard-staging-long-name"}};
    for (const auto& c : cases) {
        panel.present(
            "words", c.app, true, [] {}, [] {});
        QmlWindows::settle();
        QQuickWindow* window = panel.window();
        ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
        for (const char* name : {"copyAgain", "paste", "restore", "done"}) {
            QQuickItem* button = item(window, name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_TRUE(button->isVisible()) << name;
            const QRectF box = button->mapRectToScene(button->boundingRect());
            EXPECT_GE(box.left(), 16) << c.app << ": " << name;
            EXPECT_LE(box.right(), window->width() - 16) << c.app << ": " << name;
            EXPECT_LE(box.bottom(), window->height() - 16) << c.app << ": " << name;
        }
        EXPECT_GE(item(window, "stagedText")->height(), 150 - 12) << c.app;
        if (c.screenshot) QmlWindows::screenshot(*window, c.screenshot);
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

TEST(SpeechPanels, VoiceWakeShowsWhatIsHeardAndStops) {
    testing::SpeechFixture f;
    const auto speech = f.make();
    QmlWindows qml;
    int stops = 0;
    VoiceWakePanelManager panel(*speech, qml.engine(), [&] { ++stops; });
    panel.show();
    QmlWindows::settle();
    QQuickWindow* window = panel.window();
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    EXPECT_EQ(window->title(), "Voice Wake");
    EXPECT_EQ(item(window, "heard")->property("text").toString(), "Waiting to hear you…");
    speech->wakePartialText.set("hey qiv");
    QmlWindows::settle();
    EXPECT_EQ(item(window, "heard")->property("text").toString(), "hey qiv");
    QmlWindows::screenshot(*window, "speech-voice-wake");
    QMetaObject::invokeMethod(item(window, "stop"), "clicked");
    EXPECT_EQ(stops, 1);
    panel.hide();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
