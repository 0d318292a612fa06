// qivra-plugin-run: runs one command of any plugin on a worker, as the engine
// does, and prints the result as JSON.
//
//   qivra-plugin-run --fixture DESKTOP.json CLASS_KEY 'PARAMETERS'
//       on the simulated desktop of the fixture (see SimWorkspace), in
//       virtual time; a fixture's "menu" (a title path) answers the first
//       pop-up menu, its "accessibility" holds the element trees (see
//       SimAccessibility), which the simulated mouse's clicks reach, and its
//       "programs" the fake programs by absolute path ({"status", "output",
//       "errorOutput"}; see SimProcessRunner). Its "recentDocuments"
//       ([{"path", "name"}]) are the desktop's recent documents and its
//       "trash" the folder trashed items go to (else a folder of the
//       temporary folder); sounds are recorded, not played. Files are the
//       real ones, relative paths taken from the home folder. Prints the
//       result, the virtual seconds it took, the workspace's call log, the
//       menus shown, the addresses opened, the sounds played and the items
//       trashed.
//   qivra-plugin-run --linux CLASS_KEY 'PARAMETERS'
//       on this X11 desktop with the real backends: the user's trash,
//       recently-used.xbel and sound output.
#include <QApplication>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stop_token>
#include <thread>

#include "engine/PluginRegistry.h"
#include "engine/PluginRunner.h"
#include "platform/cli/CommandLine.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/KeySynthFactory.h"
#include "platform/linux/LinuxScriptHost.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/PointerSynthFactory.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/linux/SoundPlayerFactory.h"
#include "platform/linux/X11WindowServer.h"
#include "platform/linux/XkbKeyboardLayout.h"
#include "platform/paths/AppPaths.h"
#include "platform/qt/QtAlertPresenter.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtJavaScriptRuntime.h"
#include "platform/qt/QtPopupMenuPresenter.h"
#include "platform/qt/QtScreen.h"
#include "platform/qt/QtTrash.h"
#include "platform/qt/XbelRecentDocuments.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimJavaScriptRuntime.h"
#include "platform/sim/SimKeySynth.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimPopupMenuPresenter.h"
#include "platform/sim/SimProcessRunner.h"
#include "platform/sim/SimRecentDocuments.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimSoundPlayer.h"
#include "platform/sim/SimTrash.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace {

using namespace qivra;
using nlohmann::json;

json resultJson(const PluginResult& result) {
    static const char* kinds[] = {"successWithOutput", "condition", "failure", "success",
                                  "stopped"};
    json out{{"kind", kinds[static_cast<int>(result.kind())]}};
    if (auto text = result.output()) out["output"] = *text;
    if (auto message = result.failureMessage()) out["message"] = *message;
    return out;
}

// A simulated run still going after this much virtual time is stopped, and
// given this much more to answer the stop.
constexpr auto runLimit = platform::seconds(24 * 3600);
constexpr auto stopGrace = platform::seconds(60);
constexpr const char* unfinished = "the command had not finished after 24 hours of virtual time";

std::shared_ptr<ActionPlugin> pluginFor(const PluginSeams& seams, const std::string& classKey,
                                        PluginRunner& runner) {
    registerActionPlugins(runner, seams);
    const auto found = runner.plugins().find(classKey);
    if (found == runner.plugins().end()) throw std::invalid_argument(noPluginMessage(classKey));
    return found->second;
}

int simulated(const std::string& fixtureFile, const std::string& classKey,
              const AnyCodableMap& parameters) {
    std::ifstream in(fixtureFile);
    if (!in) throw std::invalid_argument("Cannot read the fixture " + fixtureFile);
    const json fixture = json::parse(in, nullptr, false);
    if (fixture.is_discarded()) throw std::invalid_argument("The fixture is not JSON");
    platform::VirtualTimeLoop loop;
    const KeyCodeMap keys(std::make_shared<platform::SimulatedKeyboardLayout>());
    const auto workspace = platform::SimWorkspace::fromFixture(fixture);
    platform::SimAlertPresenter alerts(loop);
    platform::SimClipboard clipboard(loop);
    platform::SimKeySynth keySynth(loop);
    const auto accessibility = platform::SimAccessibility::fromFixture(
        fixture.value("accessibility", json::object()), &loop);
    platform::SimPointerSynth pointer(loop);
    pointer.whenPosted([&](const platform::PointerEvent& event) {
        if (event.kind == platform::PointerEvent::Kind::buttonUp) accessibility->clickAt(event.at);
    });
    platform::SimPopupMenuPresenter menus;
    platform::SimScreen screen;
    const auto windows =
        platform::SimWindowServer::fromFixture(fixture.value("windows", json::array()));
    platform::SimScriptHost scripts;
    platform::SimJavaScriptRuntime javaScript;
    platform::SimProcessRunner processes;
    const json programs = fixture.value("programs", json::object());
    for (const auto& [path, program] : programs.items()) {
        platform::ProcessResult answer;
        answer.exitStatus = program.value("status", 0);
        answer.output = program.value("output", "");
        answer.errorOutput = program.value("errorOutput", "");
        processes.addProgram(path, answer);
    }
    if (fixture.contains("menu")) menus.chooseNext(fixture["menu"].get<std::vector<std::string>>());
    platform::SimRecentDocuments recentDocuments;
    std::vector<platform::RecentDocument> recent;
    for (const auto& document : fixture.value("recentDocuments", json::array()))
        recent.push_back({document.value("path", ""), document.value("name", "")});
    recentDocuments.setDocuments(std::move(recent));
    platform::SimTrash trash(fixture.value(
        "trash", (std::filesystem::temp_directory_path() / "qivra-simulated-trash").string()));
    platform::SimSoundPlayer sounds;
    platform::NotificationCenter center;
    plugins::FrontApplicationRecord record;
    const TypingTargetContext typingTarget;
    PluginRunner runner(clipboard, loop);
    PluginSeams seams{loop,      alerts, clipboard,    keySynth, *workspace, *accessibility,
                      center,    record, typingTarget, scripts,  javaScript, pointer,
                      processes, keys,   &menus,       &screen};
    seams.trash = &trash;
    seams.recentDocuments = &recentDocuments;
    seams.sounds = &sounds;
    seams.windows = windows.get();
    const auto plugin = pluginFor(seams, classKey, runner);
    std::optional<PluginResult> result;
    std::atomic<bool> done = false;
    const auto started = loop.now();
    platform::TimePoint ended;
    std::stop_source stop;
    loop.async([&, token = stop.get_token()] {
        result = plugin->execute(parameters, token);
        ended = loop.now();
        done = true;
    });
    const auto finished = [&] { return done.load(); };
    const bool inTime = loop.runUntil(finished, runLimit);
    if (!inTime) {
        stop.request_stop();
        // A command that does not answer its stop still uses the seams above,
        // which cannot go before it does: end the process where it stands.
        if (!loop.runUntil(finished, stopGrace)) {
            std::cerr << "qivra-plugin-run: " << unfinished << " and did not stop\n";
            std::_Exit(1);
        }
        std::cerr << "qivra-plugin-run: " << unfinished << "; it was stopped\n";
    }
    json menusShown = json::array();
    for (const auto& menu : menus.shownMenus()) {
        json items = json::array();
        for (const auto& item : menu)
            items.push_back(
                {{"title", item.title}, {"checked", item.checked}, {"enabled", item.enabled}});
        menusShown.push_back(items);
    }
    std::cout << json{{"result", resultJson(*result)},
                      {"seconds", platform::toSeconds(ended - started)},
                      {"calls", workspace->calls()},
                      {"menus", menusShown},
                      {"opened", workspace->openedURLs()},
                      {"sounds", sounds.played()},
                      {"trashed", trash.trashed()}}
                     .dump(2)
              << "\n";
    return inTime ? 0 : 1;
}

int onThisDesktop(int argc, char** argv, const std::string& classKey,
                  const AnyCodableMap& parameters) {
    QApplication application(argc, argv);
    platform::QtEventLoop loop;
    platform::QtAlertPresenter alerts(loop);
    platform::QtClipboard clipboard(loop);
    const auto keySynth = platform::makeKeySynth(platform::Backend::Linux, loop,
                                                 std::make_shared<platform::OwnKeyEvents>());
    platform::LinuxWorkspace workspace;
    platform::AtspiAccessibility accessibility(&workspace);
    const auto pointer = platform::makePointerSynth(platform::Backend::Linux, loop);
    platform::QtPopupMenuPresenter menus;
    platform::QtScreen screen;
    const platform::X11WindowServer windows(platform::processEnvironment(), workspace);
    platform::LinuxScriptHost scripts;
    platform::QtJavaScriptRuntime javaScript;
    const platform::PosixProcessRunner processes;
    const auto paths = platform::AppPaths::fromEnvironment();
    platform::QtTrash trash(paths.dataHome());
    const platform::XbelRecentDocuments recentDocuments(paths.dataHome() / "recently-used.xbel");
    const auto sounds = platform::makeSoundPlayer(platform::Backend::Linux);
    platform::NotificationCenter center;
    plugins::FrontApplicationRecord record;
    const TypingTargetContext typingTarget;
    const KeyCodeMap keys(std::make_shared<platform::XkbKeyboardLayout>());
    PluginRunner runner(clipboard, loop);
    PluginSeams seams{loop,      alerts, clipboard,    *keySynth, workspace,  accessibility,
                      center,    record, typingTarget, scripts,   javaScript, *pointer,
                      processes, keys,   &menus,       &screen};
    seams.trash = &trash;
    seams.recentDocuments = &recentDocuments;
    seams.sounds = sounds.get();
    seams.windows = &windows;
    const auto plugin = pluginFor(seams, classKey, runner);
    std::optional<PluginResult> result;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        result = plugin->execute(parameters, {});
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    std::cout << json{{"result", resultJson(*result)}}.dump(2) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage =
        "usage: qivra-plugin-run --fixture DESKTOP.json CLASS_KEY 'PARAMETERS'\n"
        "       qivra-plugin-run --linux CLASS_KEY 'PARAMETERS'\n";
    const platform::CommandLine line({argv + 1, argv + argc},
                                     {{"fixture", "DESKTOP.json"}, {"linux", {}}});
    const bool onLinux = line.has("linux");
    if (!line.error().empty() || line.positional().size() != 2 || onLinux == line.has("fixture") ||
        line.given().size() != 1) {
        if (!line.error().empty()) std::cerr << "qivra-plugin-run: " << line.error() << "\n";
        std::cerr << usage;
        return 2;
    }
    const std::string& classKey = line.positional()[0];
    try {
        const json parametersJson = json::parse(line.positional()[1]);
        if (!parametersJson.is_object()) throw std::invalid_argument("PARAMETERS is a JSON object");
        AnyCodableMap parameters;
        for (const auto& [key, value] : parametersJson.items())
            parameters[key] = value.get<AnyCodable>();
        return onLinux ? onThisDesktop(argc, argv, classKey, parameters)
                       : simulated(*line.value("fixture"), classKey, parameters);
    } catch (const std::exception& error) {
        std::cerr << "qivra-plugin-run: " << error.what() << "\n";
        return 1;
    }
}
