#include <gtest/gtest.h>

#include <algorithm>

#include <QPainter>
#include <fstream>

#include "editor/action-editors/ActionDataModel.h"
#include "editor/action-editors/BrowsePanels.h"
#include "editor/action-editors/MouseEditorModel.h"
#include "editor/shell/AlertModel.h"
#include "platform/qt/QtLocationOverlay.h"
#include "platform/qt/QtRecorderKeys.h"
#include "platform/sim/SimFilePanels.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/SimSystemShortcutsRunner.h"
#include "tests/editor/QmlWindows.h"
#include "tests/editor/QtEngineSession.h"
#include "tests/support/TempFolder.h"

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
    // A toggle (object name) shown on though its key is not stored.
    const char* onByDefault = nullptr;
    // What a shortcuts program lists, where the desktop has one.
    const char* listedShortcuts = nullptr;
    // Pickers (their box's object name) and the choice they show.
    std::vector<std::pair<const char*, const char*>> pickersShow = {};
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
         "Clipboard Command",
         "caseSensitiveToggle"},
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
        {"sound",
         "SoundShortcut",
         {{"actionType", 1}, {"subAction", "play"}, {"soundName", "complete"}},
         "Sound Command"},
        {"sound-volume",
         "SoundShortcut",
         {{"actionType", 12}, {"subAction", "mute"}},
         "Sound Command"},
        {"pause",
         "PauseShortcut",
         {{"actionType", 1}, {"duration", 2.5}, {"random", true}, {"maxDuration", 5.0}},
         "Pause / Wait"},
        {"pause-title",
         "PauseShortcut",
         {{"actionType", 11},
          {"subAction", "waitWindowContains"},
          {"windowTitle", "Invoice"},
          {"timeout", 30.0}},
         "Pause / Wait"},
        {"message",
         "MessageShortcut",
         {{"title", "Backup"},
          {"message1", "The backup is done."},
          {"button1Label", "Open Folder"},
          {"button2Label", "Stop"},
          {"button2Action", 1}},
         "Display Message"},
        {"ui-element",
         "InterfaceShortcut",
         {{"actionType", 2},
          {"subAction", "toggle"},
          {"role", "check box"},
          {"title", "Enable sync"},
          {"value", "1"},
          {"applicationPath", "qivra-test-controls"}},
         "UI Element Interaction"},
        {"document",
         "DocumentShortcut",
         {{"actionType", 2},
          {"documentPath", "/home/ada/Report.odt"},
          {"applicationPath", "/usr/share/applications/libreoffice-writer.desktop"}},
         "Document Command"},
        {"document-selection", "DocumentShortcut", {{"actionType", 5}}, "Document Command"},
        {"file-manager",
         "FinderWindowShortcut",
         {{"actionType", 1},
          {"path", "/home/ada/Projects"},
          {"newWindow", true},
          {"customWindow", true},
          {"windowX", 100},
          {"windowY", 80}},
         "File Manager Window"},
        {"folder",
         "FolderShortcut",
         {{"actionType", 1}, {"path", "/home/ada"}, {"depth", 2}, {"showFolders", false}},
         "Folder Menu"},
        {"menu",
         "MenuShortcut",
         {{"actionType", 3}, {"subAction", "click"}, {"menuPath", "File > Save…"}},
         "Menu Item Command"},
        {"network-mount",
         "NetworkShortcut",
         {{"actionType", 3},
          {"subAction", "mount"},
          {"server", "smb://nas.local"},
          {"directory", "Share"},
          {"username", "ada"},
          {"password", "<keychain>"}},
         "Network Command"},
        {"settings-panes",
         "PreferenceShortcut",
         {{"actionType", 1}, {"subAction", "openPane"}, {"paneName", "Wi-Fi"}},
         "Desktop Settings"},
        {"print-folder",
         "PrintShortcut",
         {{"actionType", 4}, {"subAction", "folder"}, {"folderPath", "/home/ada/Print"}},
         "Print Command"},
        {"http-request", "WebAPIAction", {}, "HTTP Request"},
        {"http-post",
         "WebAPIAction",
         {{"url", "https://api.example.com/items"},
          {"method", "POST"},
          {"body", "{\"name\": \"Ada\"}"},
          {"headers", "{\"Accept\": \"application/json\"}"},
          {"timeout", 10}},
         "HTTP Request"},
        {"condition-0",
         "ConditionalAction",
         {{"conditionType", 0}, {"pattern", "invoice"}},
         "Conditional Logic"},
        {"condition-1",
         "ConditionalAction",
         {{"conditionType", 1}, {"pattern", "^[0-9]+$"}, {"negate", true}},
         "Conditional Logic"},
        {"condition-2",
         "ConditionalAction",
         {{"conditionType", 2}, {"path", "/home/ada/.ready"}},
         "Conditional Logic"},
        {"condition-3",
         "ConditionalAction",
         {{"conditionType", 3}, {"appName", "firefox"}},
         "Conditional Logic"},
        {"condition-4",
         "ConditionalAction",
         {{"conditionType", 4}, {"envVar", "XDG_SESSION_TYPE"}, {"expected", "x11"}},
         "Conditional Logic"},
        {"condition-5",
         "ConditionalAction",
         {{"conditionType", 5}, {"startHour", 9}, {"endHour", 17}},
         "Conditional Logic"},
        {"condition-6",
         "ConditionalAction",
         {{"conditionType", 6}, {"dayOfWeek", 2}},
         "Conditional Logic",
         nullptr,
         nullptr,
         {{"dayPickerBox", "Monday"}}},
        {"condition-6-no-such-day",
         "ConditionalAction",
         {{"conditionType", 6}, {"dayOfWeek", 9}},
         "Conditional Logic",
         nullptr,
         nullptr,
         {{"dayPickerBox", ""}}},
        {"condition-7",
         "ConditionalAction",
         {{"conditionType", 7}, {"pattern", "OK"}},
         "Conditional Logic"},
        {"file-copy",
         "FileOperationAction",
         {{"actionType", 0},
          {"subAction", "copy"},
          {"source", "/home/ada/Report.odt"},
          {"destination", "/home/ada/Backup"}},
         "File Operation"},
        {"file-symlink",
         "FileOperationAction",
         {{"actionType", 7}, {"subAction", "symlink"}},
         "File Operation"},
        {"file-rename",
         "FileOperationAction",
         {{"actionType", 2}, {"subAction", "rename"}, {"source", "/home/ada/a.txt"}},
         "File Operation"},
        {"text-transform",
         "TextTransformAction",
         {{"actionType", 0},
          {"useClipboard", false},
          {"input", "2024-01-05\n2023-12-31"},
          {"pattern", "(\\d+)-(\\d+)-(\\d+)"},
          {"replacement", "$3.$2.$1"}},
         "Text Transform"},
        {"javascript",
         "JavaScriptAction",
         {{"script", "const words = clipboard.split(/\\s+/);\nwords.length + \" words\""},
          {"writeToClipboard", true},
          {"pasteAfter", 1}},
         "JavaScript"},
        {"focus",
         "FocusModeAction",
         {{"actionType", 3}, {"subAction", "setByName"}, {"focusName", "Work"}},
         "Focus Mode"},
        {"speech",
         "SpeechAction",
         {{"subAction", "speak"}, {"text", "The build is done."}, {"voice", ""}, {"rate", 200}},
         "Speech Action"},
        {"qivra",
         "QivraShortcut",
         {{"actionType", 9}, {"subAction", "runByName"}, {"shortcutName", "Morning Routine"}},
         "Qivra Control"},
        {"ai",
         "AIAction",
         {{"provider", "openai"},
          {"apiKey", "<keychain>"},
          {"model", "gpt-4o-mini"},
          {"prompt", "Summarise the clipboard in one sentence."},
          {"temperature", 0.4}},
         "AI / LLM"},
        {"shortcuts-app",
         "ShortcutsAppAction",
         {{"shortcutName", "Morning Routine"}, {"input", "Good morning"}, {"runInApp", false}},
         "Run Shortcut"},
        {"shortcuts-app-listed",
         "ShortcutsAppAction",
         {{"shortcutName", "Old"}},
         "Run Shortcut",
         nullptr,
         "Morning Routine\nEvening\n",
         {{"shortcutPickerBox", ""}}},
        {"ai-local",
         "AIAction",
         {{"provider", "local"}, {"prompt", "Translate the clipboard into French."}},
         "AI / LLM"},
        {"generic",
         "SomePluginOfTheFuture",
         {{"text", "Hello"},
          {"count", 5},
          {"ratio", 0.5},
          {"Enabled", true},
          {"list", AnyCodable::Array{1, "two"}}},
         "Parameters"},
    };
    return all;
}

// Every command form on a fixture store, rendered offscreen into the build
// tree's screenshots/ for a person to look at; loading warns of nothing.
class CommandFormsScreenshotTest : public testing::QtEngineSession {
protected:
    AlertModel alerts;
    platform::QtRecorderKeys recorderKeys;
    platform::SimFilePanels panels;
    platform::SimScriptHost scripts;
    platform::SimSettingsOpener settings;
    platform::SimSystemShortcutsRunner shortcuts;
    testing::TempFolder sounds;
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
    for (const char* name : {"bell.oga", "complete.oga", "message.oga", "dialog-warning.oga"})
        std::ofstream(sounds / name) << "x";
    // A GNOME desktop: a few of its panes, and no file manager selection.
    settings.offer("Settings", {{"com.apple.wifi-settings-extension", "Wi-Fi"},
                                {"com.apple.BluetoothSettings", "Bluetooth"},
                                {"com.apple.Sound-Settings.extension", "Sound"},
                                {"com.apple.Displays-Settings.extension", "Displays"}});
    scripts.refuse(
        "Linux file managers do not share their selection with other programs. Copy the files in "
        "the file manager instead (Ctrl+C): their paths are then on the clipboard.");
    auto id = ids.begin();
    for (const auto& fixture : fixtures()) {
        SCOPED_TRACE(fixture.screenshot);
        FormSeams seams{.scripts = &scripts,
                        .clock = &loop,
                        .recorderKeys = &recorderKeys,
                        .recording = &engine->hotkeyRecording(),
                        .keys = &keyMap,
                        .alerts = &alerts,
                        .soundFolders = {sounds.path()},
                        .settings = &settings};
        if (fixture.listedShortcuts) {
            shortcuts.scriptList(fixture.listedShortcuts);
            seams.shortcuts = &shortcuts;
            seams.background = &loop;
        }
        commands.push_back(std::make_unique<ActionDataModel>(engine, *id++, loop, seams));
        qml.context().setContextProperty("command", commands.back().get());
        auto* window = qml.load("CommandSheet.qml");
        ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
        loop.runUntilIdle();  // the names listed on showing
        bool titled = false;
        QQuickItem* onByDefault = nullptr;
        std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
            if (item->property("title").toString() == fixture.title) titled = true;
            if (fixture.onByDefault && item->objectName() == fixture.onByDefault)
                onByDefault = item;
            for (auto* child : item->childItems())
                find(child);
        };
        find(window->contentItem());
        EXPECT_TRUE(titled);
        if (fixture.onByDefault) {
            ASSERT_NE(onByDefault, nullptr) << fixture.onByDefault;
            EXPECT_TRUE(onByDefault->property("checked").toBool()) << fixture.onByDefault;
        }
        // The mouse form with its second movement's details.
        if (auto* mouse = qobject_cast<MouseEditorModel*>(commands.back()->mouseEditor());
            mouse && std::string_view(fixture.pluginClass) == "MouseShortcut")
            mouse->select(1);
        // Labels that follow the picked code (a code reaches QML as a number).
        if (std::string_view(fixture.screenshot) == "file-symlink") {
            auto* source = testing::QmlWindows::findItem(window->contentItem(), "sourceRow");
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->property("label").toString(), "Original:");
        }
        // The Shortcuts form: a picker only over listed names, marking the
        // stored name only when listed; the field always holds the name.
        if (std::string_view(fixture.pluginClass) == "ShortcutsAppAction") {
            const auto* picker =
                testing::QmlWindows::findItem(window->contentItem(), "shortcutPicker");
            const auto* field =
                testing::QmlWindows::findItem(window->contentItem(), "shortcutNameField");
            ASSERT_TRUE(picker && field);
            EXPECT_EQ(picker->isVisible(), fixture.listedShortcuts != nullptr);
            EXPECT_EQ(field->property("text").toString().toStdString(),
                      fixture.data.at("shortcutName").stringValue());
            EXPECT_EQ(field->property("placeholderText").toString(),
                      fixture.listedShortcuts ? "Or type the name" : "Shortcut name");
            const auto* inApp =
                testing::QmlWindows::findItem(window->contentItem(), "runInAppToggle");
            ASSERT_NE(inApp, nullptr);
            EXPECT_EQ(inApp->isVisible(), fixture.listedShortcuts != nullptr)
                << "no app to open a shortcut in without a shortcuts program";
        }
        // No form shows an option or example that means nothing on Linux.
        std::function<void(QQuickItem*)> noMacOSWords = [&](QQuickItem* item) {
            if (!item->isVisible()) return;
            for (const char* property : {"text", "placeholderText", "help"}) {
                const QString text = item->property(property).toString();
                for (const char* word : {"AXButton", "AXCheckBox", "package contents",
                                         "Open in Shortcuts app", "display dialog"})
                    EXPECT_FALSE(text.contains(QLatin1String(word))) << text.toStdString();
            }
            for (auto* child : item->childItems())
                noMacOSWords(child);
        };
        noMacOSWords(window->contentItem());
        for (const auto& [box, text] : fixture.pickersShow) {
            const auto* shown = testing::QmlWindows::findItem(window->contentItem(), box);
            ASSERT_NE(shown, nullptr) << box;
            EXPECT_EQ(shown->property("displayText").toString(), text) << box;
        }
        // The settings form with its pane list open.
        if (auto* panes = testing::QmlWindows::findItem(window->contentItem(), "panePickerBox"))
            QMetaObject::invokeMethod(qvariant_cast<QObject*>(panes->property("popup")), "open");
        testing::QmlWindows::screenshot(*window, QString("command-form-") + fixture.screenshot);
        window->close();
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// The location picker over the mouse form: the sheet as the display shows
// it with the picker's overlay window laid over it, as a compositor lays it.
TEST_F(CommandFormsScreenshotTest, ThePickerOverlayDimsTheDisplay) {
    const auto& mouse = *std::ranges::find_if(fixtures(), [](const Fixture& fixture) {
        return std::string_view(fixture.pluginClass) == "MouseShortcut";
    });
    DataStore store;
    const EntityID shortcut = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = shortcut, .name = "Forms"});
    const EntityID id = store.nextAction();
    store.linkAction({id, mouse.screenshot, mouse.pluginClass, mouse.data}, shortcut);
    startEngine(store);
    qml.context().setContextProperty("browserPanels", &browser);
    platform::QtLocationOverlay overlay;
    platform::SimScreen screen;
    commands.push_back(std::make_unique<ActionDataModel>(
        engine, id, loop, FormSeams{.clock = &loop, .overlay = &overlay, .screen = &screen}));
    qml.context().setContextProperty("command", commands.back().get());
    auto* window = qml.load("CommandSheet.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    auto* editor = qobject_cast<MouseEditorModel*>(commands.back()->mouseEditor());
    ASSERT_NE(editor, nullptr);
    editor->select(1);
    window->setPosition(0, 0);
    screen.main = platform::ScreenInfo{{0, 0, double(window->width()), double(window->height())},
                                       {0, 0, double(window->width()), double(window->height())}};
    editor->pickLocation();
    testing::QmlWindows::settle();
    ASSERT_TRUE(overlay.isVisible());
    QWindow* dimmed = nullptr;
    for (QWindow* shown : QGuiApplication::topLevelWindows())
        if (shown->title() == "Pick Location" && shown->isVisible()) dimmed = shown;
    ASSERT_NE(dimmed, nullptr);
    EXPECT_EQ(dimmed->geometry(), QRect(QPoint(0, 0), window->size()));

    // Laid over as a compositor lays a translucent window (the offscreen
    // platform keeps no alpha in a window's grab).
    QImage sheet = window->grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter(&sheet).fillRect(dimmed->geometry(), platform::QtLocationOverlay::veil);
    testing::QmlWindows::save(sheet, "command-form-mouse-picker");

    // The time-out takes the overlay away again.
    loop.advanceBy(platform::seconds(MouseLocationPicker::timeoutSeconds));
    EXPECT_FALSE(overlay.isVisible());
    window->close();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
