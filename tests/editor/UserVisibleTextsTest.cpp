// What a person reads: the manual's steps name controls the editor has, and
// no text of the built programs sends a Linux user to a macOS place.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "engine/protocol/BridgeToolDefinitions.h"
#include "mcp/ToolCatalogue.h"
#include "platform/files/AtomicFile.h"
#include "tests/editor/TeachWindowFixture.h"
#include "tests/support/TestTree.h"

namespace qivra::editor {
namespace {

namespace fs = std::filesystem;

const fs::path sourceDir = qivra::testing::sourceRoot();

std::string fileText(const fs::path& file) {
    return platform::readWholeFile(file).value_or("");
}

// A block of the manual: the text under one heading, up to the next.
struct ManualBlock {
    std::string heading;
    std::string text;
};

std::vector<ManualBlock> manualBlocks() {
    std::vector<ManualBlock> blocks{{"(top)", ""}};
    std::istringstream lines(fileText(sourceDir / "coach/resources/MANUAL.md"));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("#"))
            blocks.push_back({line, ""});
        else
            blocks.back().text += line + "\n";
    }
    return blocks;
}

// --- the manual's steps against the editor ---------------------------------------------

class ManualStepsTest : public testing::TeachWindowFixture {
protected:
    // The accessible names of the window's shown items, sheets and popups
    // included (they live in the window's overlay).
    void collectNames() {
        settle();
        collect(host->window()->contentItem());
    }
    void collect(QQuickItem* item) {
        if (!item->isVisible()) return;
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item)) {
            const QString name = accessible->text(QAccessible::Name);
            if (!name.isEmpty()) names.insert(name.toStdString());
        }
        for (QQuickItem* child : item->childItems())
            collect(child);
    }
    // An object of the window by name, among the items and what they hold
    // (a popup belongs to the item it is declared in).
    static QObject* findObject(QQuickItem* item, const QString& name) {
        if (QObject* held = item->findChild<QObject*>(name)) return held;
        for (QQuickItem* child : item->childItems())
            if (QObject* found = findObject(child, name)) return found;
        return nullptr;
    }
    EditorViewModel& model() { return *host->viewModel(); }
    ShortcutDetailViewModel& detail() { return *model().shortcutDetail(); }
    void dismiss() {
        detail().sheet()->dismiss();
        settle();
    }

    std::set<std::string> names;
};

// Every "click **X**" outside a block that says its area is not in this
// version names a control the editor shows: the main window with a
// shortcut chosen, each of its sheets, and the launcher menu.
TEST_F(ManualStepsTest, EveryClickStepNamesAControlTheEditorShows) {
    // Controls name themselves (a button by its text) only while
    // accessibility is on, as it is under an assistive technology.
    QAccessible::setActive(true);
    DataStore store;
    const EntityID shortcut = store.nextShortcut();
    store.shortcuts.push_back(Shortcut{.id = shortcut, .name = "Greeting"});
    store.linkAction(
        {store.nextAction(), "Type Text: Hello", "KeyboardShortcut", {{"text", std::string("Hi")}}},
        shortcut);
    store.linkLauncher({store.nextLauncher(), HotkeyTrigger{.keycode = 40, .modifiers = 0x180000}},
                       shortcut);
    store.contexts.push_back(
        Context{.id = store.nextContext(), .name = "Mail", .contextType = ContextType::appRunning});
    openWindow(store);
    model().shortcutList()->select(shortcut.rawValue);
    collectNames();
    detail().showAddCommand();
    collectNames();
    dismiss();
    detail().editCommand(0);
    collectNames();
    dismiss();
    for (int kind = 0; kind < 4; ++kind) {
        detail().addLauncher(kind);
        collectNames();
        dismiss();
    }
    // The hotkey form's advanced options, open with a sequence.
    detail().addLauncher(0);
    detail().hotkeySheetModel()->form()->setShowAdvancedOptions(true);
    detail().hotkeySheetModel()->form()->setUseSequence(true);
    detail().hotkeySheetModel()->form()->setUseHoldTrigger(true);
    detail().hotkeySheetModel()->form()->setRepeatEnabled(true);
    collectNames();
    dismiss();
    detail().editLauncher(0);
    collectNames();
    dismiss();
    model().editContext("context:1");
    collectNames();
    model().contextSheetModel()->ok();
    settle();
    detail().addContext();
    collectNames();
    dismiss();
    QObject* launcherMenu = findObject(host->window()->contentItem(), "launcherMenu");
    ASSERT_NE(launcherMenu, nullptr);
    QMetaObject::invokeMethod(launcherMenu, "open");
    collectNames();
    QMetaObject::invokeMethod(launcherMenu, "close");
    // A context's menu and Universal's, each opened with a right click on its
    // row; the context's row shows once its group is opened.
    const auto clickAt = [&](QQuickItem* target, Qt::MouseButton button) {
        QTest::mouseClick(
            host->window(), button, {},
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        settle();
    };
    for (int group = 0; group < 8 && !item("sidebarRow:context:1"); ++group)
        if (QQuickItem* header = item("sidebarGroup:" + QString::number(group)))
            clickAt(header, Qt::LeftButton);
    for (const auto& [row, name] : {std::pair{"sidebarRow:context:1", "contextMenu"},
                                    std::pair{"sidebarRow:universal", "universalMenu"}}) {
        QQuickItem* rowItem = item(row);
        ASSERT_NE(rowItem, nullptr) << row;
        clickAt(rowItem, Qt::RightButton);
        QObject* menu = findObject(host->window()->contentItem(), name);
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_TRUE(menu->property("visible").toBool()) << name;
        collectNames();
        QMetaObject::invokeMethod(menu, "close");
        settle();
    }
    // The Teach area idle, recording, and with a suggestion.
    model().selectSidebarKey("teach");
    uiObservation.refresh();
    settle();
    collectNames();
    model().teach()->startRecording();
    settle();
    collectNames();
    recordAndAnalyze(*model().teach());
    settle();
    collectNames();

    const std::regex click(R"([Cc]lick \*\*([^*]+)\*\*)");
    int checked = 0;
    for (const auto& block : manualBlocks()) {
        if (block.text.find("not in this version") != std::string::npos) continue;
        for (std::sregex_iterator it(block.text.begin(), block.text.end(), click), end; it != end;
             ++it) {
            const std::string control = (*it)[1];
            EXPECT_TRUE(names.contains(control))
                << block.heading << ": \"" << control << "\" is no control of the editor ("
                << names.size() << " names)";
            ++checked;
        }
    }
    EXPECT_GE(checked, 8) << "the manual's first-hotkey and context steps are walked";
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

// --- macOS places in the programs' texts -----------------------------------------------

struct Text {
    std::string where;
    std::string text;
};

// `text` with its \\uXXXX escapes written as the characters they stand for.
std::string withEscapesDecoded(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto hex = [&](std::size_t from) {
            return from + 4 <= text.size() &&
                   std::all_of(text.begin() + from, text.begin() + from + 4,
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        };
        if (text.compare(at, 2, "\\u") == 0 && hex(at + 2)) {
            const auto code = std::stoul(text.substr(at + 2, 4), nullptr, 16);
            out += QString(QChar(static_cast<char16_t>(code))).toStdString();
            at += 6;
        } else {
            out += text[at++];
        }
    }
    return out;
}

// The string literals of the product's QML files, the tr() texts of its C++
// sources, and every string literal of the coach's local answers (its cards
// are written in plain literals).
std::vector<Text> sourceTexts() {
    std::vector<Text> texts;
    const std::regex anyString(R"re("((?:[^"\\]|\\.)*)")re");
    const std::regex trText(R"re(\btr\("((?:[^"\\]|\\.)*)")re");
    for (const char* folder :
         {"app", "editor", "platform", "engine", "coach", "coach-agent", "mcp", "plugins"}) {
        const bool everyLiteral = std::string_view(folder) == "coach-agent";
        for (const auto& entry : fs::recursive_directory_iterator(sourceDir / folder)) {
            const auto extension = entry.path().extension();
            const bool qml = extension == ".qml";
            if (!qml && extension != ".cpp") continue;
            const std::string content = fileText(entry.path());
            const auto where = fs::relative(entry.path(), sourceDir).string();
            const std::regex& pattern = qml || everyLiteral ? anyString : trText;
            for (std::sregex_iterator it(content.begin(), content.end(), pattern), end; it != end;
                 ++it)
                texts.push_back({where, withEscapesDecoded((*it)[1])});
        }
    }
    return texts;
}

// Every "description" in a tool list, at any depth.
void descriptions(const nlohmann::json& value, const std::string& where, std::vector<Text>& out) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (key == "description" && member.is_string())
                out.push_back({where, member.get<std::string>()});
            else
                descriptions(member,
                             where + "/" +
                                 (value.contains("name") && value["name"].is_string()
                                      ? value["name"].get<std::string>()
                                      : key),
                             out);
        }
    } else if (value.is_array()) {
        for (const auto& member : value)
            descriptions(member, where, out);
    }
}

// The manual by block; the key table's block explains the stored glyphs and
// may show them.
std::vector<Text> manualTexts() {
    std::vector<Text> texts;
    for (const auto& block : manualBlocks())
        if (!block.heading.starts_with("## 11. Keys on Linux"))
            texts.push_back({"MANUAL.md " + block.heading, block.text});
    return texts;
}

// What sends a Linux user to another system's places and programs.
const std::vector<std::pair<std::string, std::regex>>& macPlaces() {
    static const std::vector<std::pair<std::string, std::regex>> places{
        {"System Settings (not KDE's)", std::regex(R"((^|[^E] )System Settings)")},
        {"Finder", std::regex(R"(\bFinder\b)")},
        {"Dock", std::regex(R"(\bDock\b)")},
        {"Keychain", std::regex(R"(\bKeychain\b)")},
        {"Safari", std::regex(R"(\bSafari\b)")},
        {"key glyph", std::regex("⌘|⌃|⌥|⇧")},
        {"your Mac", std::regex(R"(\byour Mac\b)", std::regex::icase)},
        {".app bundle", std::regex(R"(\.app bundle)")},
        {"TCC", std::regex(R"(\bTCC\b)")},
        {"Catalyst", std::regex(R"(\bCatalyst\b)")},
        {"zsh as default",
         std::regex(R"(zsh \(default\)|default[^.]{0,24}\bzsh\b|spawn zsh|via /bin/zsh)")},
    };
    return places;
}

// Honest "not on Linux" answers that must name the place they refuse.
const std::set<std::string>& allowedTexts() {
    static const std::set<std::string> allowed{
        "Linux desktops have no Dock whose automatic hiding Qivra Pro can switch.",
    };
    return allowed;
}

TEST(UserVisibleTexts, NameNoMacOSPlace) {
    std::vector<Text> texts = sourceTexts();
    descriptions(mcp::toolCatalogue(), "tools/list", texts);
    // As the application offers them on Linux: without a shortcuts program.
    descriptions(mcp::withoutSystemShortcutTools(mcp::applicationBridgeToolDefinitions()), "bridge",
                 texts);
    descriptions(mcp::withoutSystemShortcutTools(mcp::builtInBridgeToolDefinitions()),
                 "bridge (built-in)", texts);
    const auto manual = manualTexts();
    texts.insert(texts.end(), manual.begin(), manual.end());
    ASSERT_GT(texts.size(), 300u) << "the texts were found";

    for (const auto& [where, text] : texts) {
        if (allowedTexts().contains(text)) continue;
        for (const auto& [place, pattern] : macPlaces())
            EXPECT_FALSE(std::regex_search(text, pattern))
                << where << " names " << place << ": " << text;
    }
}

// The patterns find what they are for, and leave the Linux names alone.
TEST(UserVisibleTexts, ThePatternsTellMacOSPlacesFromLinuxOnes) {
    const auto hits = [](const std::string& text) {
        std::vector<std::string> found;
        for (const auto& [place, pattern] : macPlaces())
            if (std::regex_search(text, pattern)) found.push_back(place);
        return found;
    };
    using Places = std::vector<std::string>;
    EXPECT_EQ(hits("Open System Settings → Privacy & Security."),
              Places{"System Settings (not KDE's)"});
    EXPECT_EQ(hits("System Settings → Sound"), Places{"System Settings (not KDE's)"});
    EXPECT_EQ(hits("KDE System Settings → Printers"), Places{});
    EXPECT_EQ(hits("Reveal it in Finder, then press ⌘V"), (Places{"Finder", "key glyph"}));
    EXPECT_EQ(hits(withEscapesDecoded("Press a combo such as \\u2303\\u2325H")),
              Places{"key glyph"});
    EXPECT_EQ(hits("Press a combo such as Ctrl+Alt+H"), Places{});
    EXPECT_EQ(hits("Must be /bin/zsh (default), /bin/bash"), Places{"zsh as default"});
    EXPECT_EQ(hits("a POSIX shell (zsh when installed, else /bin/sh)"), Places{});
    EXPECT_EQ(hits("Path to .app bundle"), Places{".app bundle"});
    EXPECT_EQ(hits("the file manager window, the docked panel"), Places{});
}

}  // namespace
}  // namespace qivra::editor
