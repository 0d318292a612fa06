#include <gtest/gtest.h>

#include "editor/action-editors/ActionDataModel.h"
#include "editor/action-editors/BrowsePanels.h"
#include "editor/action-editors/MouseEditorModel.h"
#include "editor/shell/AlertModel.h"
#include "platform/qt/QtRecorderKeys.h"
#include "platform/sim/SimFilePanels.h"
#include "tests/editor/QmlWindows.h"
#include "tests/engine/EngineSession.h"

namespace qivra::editor {
namespace {

AnyCodable movement(std::int64_t type, double x, double y) {
    return AnyCodable::Dictionary{
        {"moveType", type}, {"x", x}, {"y", y}, {"origin", "TL"}, {"pauseAfter", 0.2}};
}

struct Fixture {
    const char* screenshot;
    const char* pluginClass;
    ActionData data;
    // The form's header, as shown.
    const char* title;
};

const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all{
        {"shell-text",
         "CommandShortcut",
         {{"actionType", 1}, {"command", "echo hello"}},
         "Shell Command"},
        {"shell-file",
         "CommandShortcut",
         {{"actionType", 2},
          {"subAction", "runFile"},
          {"scriptPath", "/home/ada/bin/backup.sh"},
          {"runInTerminal", true}},
         "Shell Command"},
        {"applescript-text",
         "AppleScriptShortcut",
         {{"actionType", 1}, {"script", "beep"}},
         "AppleScript"},
        {"applescript-file",
         "AppleScriptShortcut",
         {{"actionType", 2}, {"subAction", "runFile"}, {"scriptPath", "/home/ada/Hello.scpt"}},
         "AppleScript"},
        {"application",
         "ApplicationShortcut",
         {{"actionType", 16},
          {"applicationPath", "/usr/share/applications/org.gnome.Calculator.desktop"},
          {"appName", "org.gnome.Calculator"},
          {"force", true}},
         "Application Command"},
        {"clipboard",
         "ClipboardShortcut",
         {{"actionType", 9}, {"searchText", "colour"}, {"replaceText", "color"}},
         "Clipboard Command"},
        {"url",
         "URLShortcut",
         {{"actionType", 1}, {"url", "https://www.example.com/news"}},
         "URL / Mail Command"},
        {"mail",
         "URLShortcut",
         {{"actionType", 2},
          {"address", "ada@example.com"},
          {"subject", "Status"},
          {"message", "All green."}},
         "URL / Mail Command"},
        {"key",
         "KeyShortcut",
         {{"actionType", 1}, {"keycode", 40}, {"modifiers", 0x120000}, {"hasKey", true}},
         "Simulate Key Press"},
        {"typing-text",
         "KeyboardShortcut",
         {{"actionType", 1}, {"text", "Kind regards,\nAda"}},
         "Type Text"},
        {"typing-date",
         "KeyboardShortcut",
         {{"actionType", 2}, {"dateFormat", "'TDP'yyMMdd"}},
         "Type Text"},
        {"typing-file",
         "KeyboardShortcut",
         {{"actionType", 3}, {"filePath", "/home/ada/signature.txt"}},
         "Type Text"},
        {"typing-clipboard",
         "KeyboardShortcut",
         {{"actionType", 4}, {"usePaste", true}},
         "Type Text"},
        {"system-sleep",
         "SystemShortcut",
         {{"actionType", 3}, {"subAction", "sleep"}, {"sleepWakeType", 1}, {"wakeHours", 2}},
         "System Command"},
        {"window",
         "WindowShortcut",
         {{"actionType", 24}, {"subAction", "resizeToScreen"}, {"width", 50}, {"height", 100}},
         "Window Command"},
        {"mouse",
         "MouseShortcut",
         {{"coordSystem", 1},
          {"actionType", 1},
          {"subAction", "screen"},
          {"movements",
           AnyCodable::Array{movement(5, 640, 400), movement(0, 12, 30), movement(12, 3, 0)}}},
         "Mouse Command"},
    };
    return all;
}

// Every command form on a fixture store, rendered offscreen into the build
// tree's screenshots/ for a person to look at; loading warns of nothing.
class CommandFormsScreenshotTest : public testing::EngineSession {
protected:
    AlertModel alerts;
    platform::QtRecorderKeys recorderKeys;
    platform::SimFilePanels panels;
    BrowsePanels browser{panels, "/usr/share/applications"};
    std::vector<std::unique_ptr<ActionDataModel>> commands;
    testing::QmlWindows qml;
};

TEST_F(CommandFormsScreenshotTest, EveryFormInItsStates) {
    DataStore store;
    const EntityID shortcut = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = shortcut, .name = "Forms"});
    std::vector<EntityID> ids;
    for (const auto& fixture : fixtures()) {
        ids.push_back(store.nextAction());
        store.linkAction({ids.back(), fixture.screenshot, fixture.pluginClass, fixture.data},
                         shortcut);
    }
    startEngine(store);
    qml.context().setContextProperty("browserPanels", &browser);
    auto id = ids.begin();
    for (const auto& fixture : fixtures()) {
        SCOPED_TRACE(fixture.screenshot);
        commands.push_back(
            std::make_unique<ActionDataModel>(engine, *id++, loop,
                                              FormSeams{.clock = &loop,
                                                        .recorderKeys = &recorderKeys,
                                                        .recording = &engine->hotkeyRecording(),
                                                        .keys = &keyMap,
                                                        .alerts = &alerts}));
        qml.context().setContextProperty("command", commands.back().get());
        auto* window = qml.load("CommandSheet.qml");
        ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
        bool titled = false;
        std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
            if (item->property("title").toString() == fixture.title) titled = true;
            for (auto* child : item->childItems())
                find(child);
        };
        find(window->contentItem());
        EXPECT_TRUE(titled);
        // The mouse form with its second movement's details.
        if (auto* mouse = qobject_cast<MouseEditorModel*>(commands.back()->mouseEditor());
            mouse && std::string_view(fixture.pluginClass) == "MouseShortcut")
            mouse->select(1);
        testing::QmlWindows::screenshot(*window, QString("command-form-") + fixture.screenshot);
        window->close();
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
