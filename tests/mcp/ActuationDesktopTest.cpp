// The keyboard and application tools of the server program on a desktop:
// openbox on the session's X server, the test text field, and applications
// started from desktop entries of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "mcp/MCPClientToken.h"
#include "platform/files/AtomicFile.h"
#include "platform/process/ProcessInfo.h"
#include "tests/mcp/MCPServerHome.h"
#include "tests/mcp/MCPTestSupport.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/Openbox.h"
#include "tests/support/OuterFrame.h"
#include "tests/support/QtLoop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
// Xlib last: its macros (None, Bool…) break other headers.
#include <X11/Xatom.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include "tests/support/KeyPressWindow.h"
#include "tests/support/TestTree.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;

const std::string token = "actuation-token-0123456789";

// Polls `done` until it holds or `seconds` pass; whether it held.
bool waitFor(const std::function<bool()>& done, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The text of the test field's file: its first line is a time stamp; nothing
// before the field has the focus.
std::optional<std::string> fieldText(const std::filesystem::path& file) {
    const auto text = fileText(file);
    const auto end = text.find('\n');
    if (end == std::string::npos) return std::nullopt;
    return text.substr(end + 1);
}

// What `xclip` reads from the CLIPBOARD selection as `type`.
std::string clipboardAs(const std::string& type) {
    return testing::commandOutput("xclip -selection clipboard -o -t " + type + " 2>/dev/null");
}

// The class (WM_CLASS, its second word) of the window the window manager
// calls active; "" when none.
std::string activeWindowClass() {
    const auto root = testing::commandOutput("xprop -root _NET_ACTIVE_WINDOW");
    const auto at = root.find("# ");
    if (at == std::string::npos) return {};
    const auto hint = testing::commandOutput(
        "xprop -id " + root.substr(at + 2, root.find_first_of(",\n", at) - at - 2) + " WM_CLASS");
    const auto comma = hint.find("\", \"");
    if (comma == std::string::npos) return {};
    return hint.substr(comma + 4, hint.rfind('"') - comma - 4);
}

class ActuationDesktopTest : public ::testing::Test {
protected:
    ActuationDesktopTest() {
        // The support folder follows XDG_DATA_HOME, which the server gets.
        testing::admitClientToEveryTool(home.path() / "data/qivra-pro/mcp", token);
        std::filesystem::create_directories(entries());
        std::ofstream(entries() / "org.example.Field.desktop")
            << "[Desktop Entry]\nType=Application\nName=Field\nExec="
            << qivra::testing::inBuildTree(QIVRA_TEST_TEXTFIELD).string() << " \""
            << field().string() << "\"\n";
    }
    ~ActuationDesktopTest() override {
        for (const pid_t pid : launched)
            if (platform::processState(pid)) ::kill(pid, SIGKILL);
    }

    std::filesystem::path entries() const { return home.path() / "data/applications"; }
    std::filesystem::path field() const { return home.path() / "field.txt"; }

    std::unique_ptr<testing::ChildProgram> startServer() const {
        std::vector<std::string> environment = {"HOME=" + home.path().string(),
                                                "PATH=/usr/bin:/bin",
                                                "TZ=UTC",
                                                "QIVRA_MCP_TOKEN=" + token,
                                                "XDG_DATA_HOME=" + (home.path() / "data").string(),
                                                "XDG_DATA_DIRS=" + (home.path() / "none").string()};
        for (const char* name : {"DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"})
            if (const char* value = std::getenv(name))
                environment.push_back(std::string(name) + "=" + value);
        return std::make_unique<testing::ChildProgram>(
            qivra::testing::inBuildTree(QIVRA_MCP_PROGRAM), std::vector<std::string>{},
            environment);
    }

    // The answer to one call: its text, with "isError" noted.
    static std::string call(testing::ChildProgram& server, const std::string& tool,
                            const json& arguments = json::object()) {
        static int id = 0;
        server.send(json{{"jsonrpc", "2.0"},
                         {"id", ++id},
                         {"method", "tools/call"},
                         {"params", {{"name", tool}, {"arguments", arguments}}}}
                        .dump() +
                    "\n");
        const auto line = server.readLine();
        if (line.empty()) return "(no answer)";
        const auto text = json::parse(line, nullptr, false)["result"]["content"][0]["text"];
        return text.is_string() ? text.get<std::string>() : line;
    }

    const testing::Openbox openbox;
    testing::TempFolder home;
    std::vector<pid_t> launched;
};

TEST_F(ActuationDesktopTest, LaunchesListsAndEndsAnApplicationThatOutlivesTheServer) {
    ASSERT_TRUE(openbox.ready());
    std::ofstream(entries() / "org.example.Keeper.desktop")
        << "[Desktop Entry]\nType=Application\nName=Keeper\nExec=/bin/sleep 100\n";
    auto server = startServer();
    const auto answer =
        call(*server, "launch_app", {{"path", "~/data/applications/org.example.Field.desktop"}});
    const auto report = json::parse(answer, nullptr, false);
    ASSERT_TRUE(report.is_object()) << answer;
    const pid_t pid = report["pid"].get<pid_t>();
    launched.push_back(pid);
    EXPECT_EQ(report["path"], (entries() / "org.example.Field.desktop").string());
    // Its window is up: the field writes its file once it has the focus.
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(field()); }));

    const auto rows = json::parse(call(*server, "list_app_instances", {{"name", "field"}}));
    ASSERT_EQ(rows["count"], 1) << rows.dump();
    EXPECT_EQ(rows["instances"][0]["pid"], pid);
    EXPECT_TRUE(rows["instances"][0]["process_state"] == "sleeping" ||
                rows["instances"][0]["process_state"] == "running")
        << rows.dump();

    // A process the test started is no application: refused, and untouched.
    testing::ChildProcess sleeper({"sleep", "100"});
    EXPECT_EQ(call(*server, "kill_app", {{"pid", sleeper.pid()}}),
              "Error [TARGET_NOT_ALLOWED]: Refusing to signal pid " +
                  std::to_string(sleeper.pid()) +
                  ": not a running GUI application and not launched by this server's launch_app");
    EXPECT_TRUE(sleeper.running());

    const auto keeper = json::parse(
        call(*server, "launch_app",
             {{"path", (entries() / "org.example.Keeper.desktop").string()}, {"wait", false}}));
    const pid_t survivor = keeper["pid"].get<pid_t>();
    launched.push_back(survivor);

    const std::string name = rows["instances"][0]["name"];
    EXPECT_EQ(json::parse(call(*server, "kill_app", {{"name", name}})),
              (json{{"killed_pids", {pid}}, {"signal", "TERM"}}));
    EXPECT_TRUE(waitFor([&] { return !platform::processState(pid).has_value(); }));
    server.reset();
    EXPECT_TRUE(platform::processState(survivor).has_value());
}

TEST_F(ActuationDesktopTest, PressesKeyCombinationsInTheFocusedField) {
    ASSERT_TRUE(openbox.ready());
    testing::ChildProcess app(
        {qivra::testing::inBuildTree(QIVRA_TEST_TEXTFIELD), field().string(), "hello"});
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(field()); }));
    auto server = startServer();
    EXPECT_EQ(call(*server, "press_key", {{"key", "end"}}), "Pressed: end");
    EXPECT_EQ(call(*server, "press_key", {{"key", "A"}, {"modifiers", {"cmd"}}}),
              "Pressed: Ctrl+A");
    EXPECT_EQ(call(*server, "press_key", {{"key", "backspace"}}), "Pressed: backspace");
    EXPECT_TRUE(waitFor([&] { return fieldText(field()) == ""; })) << fileText(field());
}

// Typing arrives as typed keys wherever a person could type: a terminal, an
// X toolkit program (neither fetches a paste through Qt's way), a Qt field
// and a GTK entry, each read back from the program itself.
TEST_F(ActuationDesktopTest, TypeTextArrivesInATerminalAnXToolkitProgramAQtFieldAndAGtkEntry) {
    ASSERT_TRUE(openbox.ready());
    auto server = startServer();
    const std::string text = "typed by agent";
    const auto terminalLine = home.path() / "terminal.txt";
    const auto edited = home.path() / "edited.txt";
    const auto gtkState = home.path() / "gtk.json";
    std::ofstream(edited).flush();
    struct Target {
        std::vector<std::string> argv;
        std::vector<std::string> environment;
        // Whether it is in front with its text field focused.
        std::function<bool()> ready;
        // The keys that make it hand over what it got (a line's end, a save).
        std::vector<json> handOver;
        std::function<std::optional<std::string>()> received;
    };
    const Target targets[] = {
        {{"xterm", "-e", "sh", "-c", "read line; printf %s \"$line\" > \"$0\"",
          terminalLine.string()},
         {},
         [] { return activeWindowClass() == "XTerm"; },
         {{{"key", "return"}}},
         [&]() -> std::optional<std::string> {
             if (!std::filesystem::exists(terminalLine)) return std::nullopt;
             return fileText(terminalLine);
         }},
        {{"xedit", edited.string()},
         {},
         [] { return activeWindowClass() == "Xedit"; },
         {{{"key", "x"}, {"modifiers", {"ctrl"}}}, {{"key", "s"}, {"modifiers", {"ctrl"}}}},
         [&]() -> std::optional<std::string> { return fileText(edited); }},
        {{qivra::testing::inBuildTree(QIVRA_TEST_TEXTFIELD), field().string()},
         {},
         [&] { return fieldText(field()).has_value(); },
         {},
         [&] { return fieldText(field()); }},
        {{qivra::testing::inBuildTree(QIVRA_TEST_GTK_CONTROLS), gtkState.string()},
         {"QIVRA_TEST_FOCUS_SEARCH=1"},
         [&] {
             const auto state = json::parse(fileText(gtkState), nullptr, false);
             return state.is_object() && state.value("active", false);
         },
         {},
         [&]() -> std::optional<std::string> {
             const auto state = json::parse(fileText(gtkState), nullptr, false);
             if (!state.is_object()) return std::nullopt;
             return state.value("search", "");
         }},
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target.argv.front());
        testing::ChildProcess program(target.argv, target.environment);
        ASSERT_TRUE(waitFor(target.ready)) << activeWindowClass();
        EXPECT_EQ(call(*server, "type_text", {{"text", text}}), "Typed 14 characters");
        for (const auto& keys : target.handOver)
            EXPECT_EQ(call(*server, "press_key", keys).rfind("Pressed: ", 0), 0u) << keys.dump();
        EXPECT_TRUE(waitFor([&] { return target.received() == text; }))
            << target.received().value_or("(nothing)");
    }
}

// Windows of no process of ours are listed too: xedit (no _NET_WM_PID) by
// its class, as the hotkeys name it, and a bare window with neither pid nor
// class as one of an unknown application. A name that matches nothing is
// not found.
TEST_F(ActuationDesktopTest, GetWindowsListsWindowsWithoutAPid) {
    ASSERT_TRUE(openbox.ready());
    testing::ChildProcess xedit({"xedit"});
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window bare =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 20, 20, 120, 80, 0, 0, 0);
    XStoreName(display, bare, "Nameless");
    XMapWindow(display, bare);
    XFlush(display);
    auto server = startServer();
    json listed;
    const auto rowOf = [&](const std::string& title) {
        for (const auto& row : listed.value("windows", json::array()))
            if (row["title"] == title) return row;
        return json();
    };
    EXPECT_TRUE(waitFor([&] {
        listed = json::parse(call(*server, "get_windows"), nullptr, false);
        return !rowOf("xedit").is_null() && !rowOf("Nameless").is_null();
    })) << listed.dump();
    EXPECT_EQ(rowOf("xedit")["app"], "Xedit");
    EXPECT_EQ(rowOf("Nameless")["app"], "");
    EXPECT_EQ(rowOf("Nameless")["id"], bare);
    EXPECT_EQ(call(*server, "focus_window", {{"app_name", "No Such App"}}),
              "Error [NOT_FOUND]: Application 'No Such App' not found running");
    EXPECT_EQ(
        call(*server, "activate_app", {{"app_name", "No Such App"}})
            .rfind("Error [NOT_FOUND]: Application 'No Such App' not found. Running GUI apps:", 0),
        0u);
    XCloseDisplay(display);
}

// A focus asked for is read back: a window that takes no focus (its hints
// refuse input) is not made active by the window manager, and the answer
// names the window in front instead; a title that matches nothing is not
// found.
TEST_F(ActuationDesktopTest, FocusFailsNamingTheWindowInFrontAndFindsNoUnmatchedTitle) {
    ASSERT_TRUE(openbox.ready());
    testing::ChildProcess fieldApp(
        {qivra::testing::inBuildTree(QIVRA_TEST_TEXTFIELD), field().string()});
    ASSERT_TRUE(waitFor([&] { return fieldText(field()).has_value(); }));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window unfocusable =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 40, 40, 160, 90, 0, 0, 0);
    XStoreName(display, unfocusable, "Unfocusable");
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(display, unfocusable, &hints);
    XMapWindow(display, unfocusable);
    XFlush(display);
    auto server = startServer();
    ASSERT_TRUE(waitFor(
        [&] { return call(*server, "get_windows").find("Unfocusable") != std::string::npos; }));
    const auto refused = call(*server, "focus_window", {{"window_id", unfocusable}});
    EXPECT_EQ(refused.rfind("Error [TOOL_FAILED]: Window #" + std::to_string(unfocusable) +
                                " did not become active; in front is 'Field', window #",
                            0),
              0u)
        << refused;
    EXPECT_NE(refused.find("'Qivra test field'"), std::string::npos) << refused;
    EXPECT_EQ(call(*server, "focus_window", {{"app_name", "Field"}, {"window_title", "Nope"}}),
              "Error [NOT_FOUND]: No window found for 'Field' with title containing 'Nope'");
    EXPECT_EQ(
        call(*server, "focus_window", {{"app_name", "Field"}, {"window_title", "test field"}}),
        "Focused 'Field' window 'test field'");
    XCloseDisplay(display);
}

// A window of the test's own with the keyboard focus, reading the key
// presses the server posts.
class KeyReaderDesktopTest : public ActuationDesktopTest {
protected:
    using Press = testing::KeyPressWindow::Press;

    KeyReaderDesktopTest() {
        Display* display = reader.display();
        if (!display) return;
        // openbox passes over a client's own focus request (focus-stealing
        // prevention): ask as a pager does, which it honours.
        const std::string activate =
            "xdotool windowactivate " + std::to_string(reader.window()) + " >/dev/null 2>&1";
        focused = openbox.ready() && waitFor([&] {
                      Window focus = 0;
                      int revert = 0;
                      XGetInputFocus(display, &focus, &revert);
                      if (focus == reader.window()) return true;
                      (void)std::system(activate.c_str());
                      return false;
                  });
    }

    std::vector<Press> presses(std::size_t count) { return reader.presses(count, 10); }

    testing::KeyPressWindow reader;
    bool focused = false;
};

TEST_F(KeyReaderDesktopTest, ModifiersAreTheLinuxKeysTheirNamesSay) {
    ASSERT_TRUE(focused);
    auto server = startServer();
    struct Case {
        const char* name;
        KeySym modifier;
        unsigned int mask;
    };
    for (const auto& [name, modifier, mask] : std::initializer_list<Case>{
             {"ctrl", XK_Control_L, ControlMask},
             {"cmd", XK_Control_L, ControlMask},
             {"alt", XK_Alt_L, Mod1Mask},
             {"super", XK_Super_L, Mod4Mask},
             {"shift", XK_Shift_L, ShiftMask},
         }) {
        EXPECT_EQ(
            call(*server, "press_key", {{"key", "k"}, {"modifiers", {name}}}).rfind("Pressed: ", 0),
            0u)
            << name;
        EXPECT_EQ(presses(2), (std::vector<Press>{{modifier, 0}, {XK_k, mask}})) << name;
    }
    EXPECT_EQ(call(*server, "press_key", {{"key", "k"}, {"modifiers", json::array({"hyper"})}}),
              "Error [INVALID_ARGS]: Unknown modifier: 'hyper'. Valid: ctrl, control, cmd, "
              "command, alt, option, opt, super, meta, win, shift");
    // Nothing came of it: the next key to arrive is the next one pressed.
    EXPECT_EQ(call(*server, "press_key", {{"key", "x"}}), "Pressed: x");
    EXPECT_EQ(presses(1), (std::vector<Press>{{XK_x, 0}}));
}

// A bare X window in front reads the paste key but never the clipboard: the
// long text is reported as not taken, and the user's clipboard is back.
class UnfetchedPasteDesktopTest : public KeyReaderDesktopTest {
protected:
    testing::QtTestApp<QGuiApplication> app;
};

TEST_F(UnfetchedPasteDesktopTest, APasteNobodyFetchedFailsAndPutsTheClipboardBack) {
    ASSERT_TRUE(focused);
    QGuiApplication::clipboard()->setText("the user's own");
    auto server = startServer();
    EXPECT_EQ(testing::runBesideQtLoop([&] {
                  return call(*server, "type_text", {{"text", std::string(600, 'x')}});
              }),
              "Error [TOOL_FAILED]: The window in front did not take the pasted text.");
    EXPECT_EQ(presses(2), (std::vector<Press>{{XK_Control_L, 0}, {XK_v, ControlMask}}));
    EXPECT_EQ(clipboardAs("UTF8_STRING"), "the user's own");
}

// The test's own Qt client, for putting things on the clipboard as a user's
// application does.
class ClipboardDesktopTest : public ActuationDesktopTest {
protected:
    // A small picture as PNG bytes.
    static std::string pictureBytes() {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
    }

    testing::QtTestApp<QGuiApplication> app;
};

TEST_F(ClipboardDesktopTest, WhatAnAgentSetsIsServedWhileTheServerRuns) {
    auto server = startServer();
    EXPECT_EQ(call(*server, "set_clipboard", {{"text", "from the agent \u2713"}}),
              "Clipboard set (16 characters)");
    EXPECT_EQ(clipboardAs("UTF8_STRING"), "from the agent \u2713");
    EXPECT_EQ(call(*server, "get_clipboard"), "from the agent \u2713");
    // Still there a while later, for any application that pastes.
    EXPECT_TRUE(waitFor([&] { return clipboardAs("UTF8_STRING") == "from the agent \u2713"; }));
    EXPECT_EQ(call(*server, "set_clipboard", {{"text", ""}}), "Clipboard set (0 characters)");
    EXPECT_EQ(call(*server, "get_clipboard"), "");
    // No clipboard manager runs here: the content goes with its owner.
    EXPECT_EQ(call(*server, "set_clipboard", {{"text", "gone later"}}),
              "Clipboard set (10 characters)");
    EXPECT_EQ(server->finish().exitStatus, 0);
    EXPECT_EQ(clipboardAs("UTF8_STRING"), "");
}

// A long text is pasted into the field, which fetches it; the user's text
// and picture are back afterwards.
TEST_F(ClipboardDesktopTest, TypeTextPastesALongTextAndPutsTextAndPictureBack) {
    ASSERT_TRUE(openbox.ready());
    const std::string png = pictureBytes();
    auto* data = new QMimeData;
    data->setText("before");
    data->setData("image/png", QByteArray::fromStdString(png));
    QGuiApplication::clipboard()->setMimeData(data);  // takes it
    testing::ChildProcess fieldApp(
        {qivra::testing::inBuildTree(QIVRA_TEST_TEXTFIELD), field().string()});
    ASSERT_TRUE(testing::waitUntil([&] { return fieldText(field()).has_value(); }));
    auto server = startServer();

    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "h\u00e9llo\u2713";  // 6 characters
    // This process owns the clipboard: its loop answers while the server
    // takes its snapshot.
    EXPECT_EQ(testing::runBesideQtLoop([&] {
                  return call(*server, "type_text", {{"text", text}});
              }),
              "Typed 600 characters");
    EXPECT_TRUE(waitFor([&] { return fieldText(field()) == text; })) << fileText(field());
    EXPECT_EQ(clipboardAs("UTF8_STRING"), "before");
    EXPECT_EQ(clipboardAs("image/png"), png);
}

TEST_F(ActuationDesktopTest, ALaunchedProgramStartsWithNothingOfTheServers) {
    auto server = startServer();
    const auto report = json::parse(
        call(*server, "launch_app", {{"path", "/bin/sleep"}, {"args", {"100"}}, {"wait", false}}),
        nullptr, false);
    ASSERT_TRUE(report.is_object());
    const pid_t pid = report["pid"].get<pid_t>();
    launched.push_back(pid);
    const auto proc = std::filesystem::path("/proc") / std::to_string(pid);
    ASSERT_TRUE(waitFor([&] {
        std::error_code error;
        return std::filesystem::read_symlink(proc / "exe", error).filename() == "sleep";
    }));
    std::vector<std::string> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator(proc / "fd"))
        descriptors.push_back(entry.path().filename().string() + " " +
                              std::filesystem::read_symlink(entry.path()).string());
    std::sort(descriptors.begin(), descriptors.end());
    EXPECT_EQ(descriptors, (std::vector<std::string>{"0 /dev/null", "1 /dev/null", "2 /dev/null"}));
    const auto status = fileText(proc / "status");
    EXPECT_NE(status.find("SigBlk:\t0000000000000000\n"), std::string::npos) << status;
    // No standard signal ignored (the C library's own, 32 and 33, are not ours to reset).
    const auto ignored = status.find("SigIgn:\t");
    ASSERT_NE(ignored, std::string::npos);
    EXPECT_EQ(std::stoull(status.substr(ignored + 8, 16), nullptr, 16) & 0x7fffffffULL, 0u)
        << status;

    EXPECT_EQ(call(*server, "kill_app", {{"pid", pid}, {"signal", "kill"}}),
              "Sent KILL to pid " + std::to_string(pid));
    EXPECT_TRUE(waitFor([&] { return !platform::processState(pid).has_value(); }));
}

// A 25-pixel bar along the top of the screen that reserves its edge as a
// desktop panel does (_NET_WM_STRUT_PARTIAL), while the object lives.
class TopDock {
public:
    TopDock() : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        const int screen = DefaultScreen(display_);
        const long width = DisplayWidth(display_, screen);
        const Window bar = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0,
                                               static_cast<unsigned>(width), 25, 0, 0, 0);
        const Atom dock = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
        set(bar, "_NET_WM_WINDOW_TYPE", XA_ATOM, {static_cast<long>(dock)});
        set(bar, "_NET_WM_STRUT", XA_CARDINAL, {0, 0, 25, 0});
        set(bar, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL,
            {0, 0, 25, 0, 0, 0, 0, 0, 0, width - 1, 0, 0});
        XMapWindow(display_, bar);
        XFlush(display_);
    }
    // The bar goes with the connection.
    ~TopDock() {
        if (display_) XCloseDisplay(display_);
    }
    TopDock(const TopDock&) = delete;
    TopDock& operator=(const TopDock&) = delete;

private:
    void set(Window window, const char* name, Atom type, std::vector<long> values) {
        XChangeProperty(display_, window, XInternAtom(display_, name, False), type, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
    }

    Display* display_;
};

// Applications whose windows the server finds on the accessibility bus.
class WindowToolsDesktopTest : public ActuationDesktopTest {
protected:
    // Tests that wait for the server to see a change call again and again.
    WindowToolsDesktopTest() {
        platform::writeFileAtomically(
            home.path() / "data/qivra-pro/mcp/mcp-policy.json",
            R"({"globalLevel":"permissive","rateLimitPerMinute":1000,"tools":{}})");
    }

    std::unique_ptr<testing::ChildProcess> start(std::vector<std::string> argv,
                                                 std::vector<std::string> environment = {}) {
        environment.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
        return std::make_unique<testing::ChildProcess>(std::move(argv), std::move(environment));
    }
    // The row of the window of process `pid` titled `title`, once listed.
    static json windowOf(testing::ChildProgram& server, pid_t pid, const std::string& title) {
        json found;
        waitFor([&] {
            const auto listed = json::parse(call(server, "get_windows"), nullptr, false);
            for (const auto& row : listed.value("windows", json::array()))
                if (row["pid"] == pid && row["title"] == title) found = row;
            return !found.is_null();
        });
        return found;
    }
    // The answer to tiling window `id`; asked again while its accessible
    // window, which comes a moment after the window, is not there yet.
    static std::string tile(testing::ChildProgram& server, std::uint64_t id,
                            const std::string& position) {
        std::string answer;
        waitFor([&] {
            answer = call(server, "tile_window", {{"window_id", id}, {"position", position}});
            return answer.find("WINDOW_NOT_FOUND") == std::string::npos;
        });
        return answer;
    }

    testing::AccessibilityBus bus;
};

TEST_F(WindowToolsDesktopTest, TilesWindowsInsideTheWorkAreaAndTellsWhenOneCannotBeSized) {
    ASSERT_TRUE(openbox.ready());
    ASSERT_TRUE(bus.ready());
    const auto controls = start({qivra::testing::inBuildTree(QIVRA_TEST_CONTROLS),
                                 (home.path() / "controls.json").string()});
    auto server = startServer();
    const auto window = windowOf(*server, controls->pid(), "Qivra test controls");
    ASSERT_FALSE(window.is_null());
    const auto id = window["id"].get<std::uint64_t>();
    const std::string label = "window #" + std::to_string(id);
    ASSERT_NE(tile(*server, id, "fill").find("\"fill\""), std::string::npos);

    const struct Case {
        std::string position;
        std::vector<int> frame;
    } cases[] = {
        {"left", {8, 8, 628, 784}},
        {"right", {644, 8, 628, 784}},
        {"top_right", {644, 8, 628, 388}},
    };
    for (const auto& c : cases) {
        const auto text = tile(*server, id, c.position);
        const auto answer = json::parse(text, nullptr, false);
        EXPECT_EQ(answer, (json{{"window", label},
                                {"position", c.position},
                                {"frame",
                                 {{"x", c.frame[0]},
                                  {"y", c.frame[1]},
                                  {"width", c.frame[2]},
                                  {"height", c.frame[3]}}}}))
            << text;
        EXPECT_TRUE(waitFor([&] { return testing::outerFrame(id) == c.frame; }))
            << c.position << ": " << testing::outerFrame(id)[2];
    }

    // A panel along the top: the area below it is divided.
    const TopDock dock;
    ASSERT_TRUE(waitFor([] { return testing::workArea() == std::vector<int>{0, 25, 1280, 775}; }));
    EXPECT_TRUE(waitFor([&] {
        call(*server, "tile_window", {{"window_id", id}, {"position", "left"}});
        return testing::outerFrame(id) == std::vector<int>{8, 33, 628, 759};
    })) << testing::outerFrame(id)[1];

    const auto fixedApp = start(
        {qivra::testing::inBuildTree(QIVRA_TEST_CONTROLS), (home.path() / "fixed.json").string()},
        {"QIVRA_TEST_FIXED_SIZE=1"});
    const auto fixed = windowOf(*server, fixedApp->pid(), "Qivra test controls");
    ASSERT_FALSE(fixed.is_null());
    const auto fixedId = fixed["id"].get<std::uint64_t>();
    EXPECT_EQ(tile(*server, fixedId, "left"), "Error [TOOL_FAILED]: Failed to tile window #" +
                                                  std::to_string(fixedId) + " to left");
}

TEST_F(WindowToolsDesktopTest, ClicksTheCounterAndScrollsTheScrollArea) {
    ASSERT_TRUE(openbox.ready());
    ASSERT_TRUE(bus.ready());
    const auto state = home.path() / "controls.json";
    const auto controls = start({qivra::testing::inBuildTree(QIVRA_TEST_CONTROLS), state.string()});
    const auto controlsState = [&] { return json::parse(fileText(state), nullptr, false); };
    auto server = startServer();
    const auto window = windowOf(*server, controls->pid(), "Qivra test controls");
    ASSERT_FALSE(window.is_null());
    const std::string app = window["app"];
    json area;
    ASSERT_TRUE(waitFor([&] {
        const auto found =
            json::parse(call(*server, "find_element", {{"app_name", app}, {"title", "Clicks"}}),
                        nullptr, false);
        if (found.value("count", 0) != 1) return false;
        area = found["matches"][0];
        return true;
    }));
    // The middle of the counter, from the window's outer frame.
    const double x = area["position"]["x"].get<double>() + area["size"]["width"].get<double>() / 2 -
                     window["position"]["x"].get<double>();
    const double y = area["position"]["y"].get<double>() +
                     area["size"]["height"].get<double>() / 2 -
                     window["position"]["y"].get<double>();
    const json at = {{"window_id", window["id"]}, {"x", x}, {"y", y}};
    EXPECT_NE(call(*server, "click", at).find("left-click at"), std::string::npos);
    EXPECT_TRUE(waitFor([&] { return controlsState().value("clicks", 0) == 1; }))
        << controlsState().dump();
    json twice = at;
    twice["click_count"] = 2;
    EXPECT_NE(call(*server, "click", twice).find("2\u00d7 left-click at"), std::string::npos);
    EXPECT_TRUE(waitFor([&] { return controlsState().value("clicks", 0) == 3; }))
        << controlsState().dump();

    // The scroll area stands right of the counter, in the same row.
    const double scrollX =
        area["position"]["x"].get<double>() + area["size"]["width"].get<double>() + 40;
    const double scrollY =
        area["position"]["y"].get<double>() + area["size"]["height"].get<double>() / 2;
    EXPECT_EQ(call(*server, "mouse_scroll", {{"x", scrollX}, {"y", scrollY}, {"delta_y", -5}}),
              "Scrolled (dy: -5, dx: 0)");
    EXPECT_TRUE(waitFor([&] { return controlsState().value("scrolled", 0) > 0; }))
        << controlsState().dump();
}

}  // namespace
}  // namespace qivra::mcp
