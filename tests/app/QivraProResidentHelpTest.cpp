#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AccessibleUser.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;

// A user with guide signs on rests the pointer on the editor's controls:
// the help card opens on each after its dwell and hands "Explain This" to
// the coach, which answers from what it knows (a poster on the AI Coach
// area's canvas) without asking the model server it is set up with. Then a
// link starts the launch-shortcut guide, and the card names the guide's
// step for Add Launcher and the hotkey recorder. AT-SPI names and XTEST
// only.
class QivraProResidentHelpTest : public ::testing::Test {
protected:
    pid_t pid() { return app->process().pid(); }
    // The pointer rests in the middle of the element named `name`.
    ::testing::AssertionResult restOn(const std::string& name,
                                      std::optional<AtspiRole> role = std::nullopt) {
        const auto point = screenReader.settledCentreOf(pid(), name, role);
        if (!point) return ::testing::AssertionFailure() << "no \"" << name << "\" to point at";
        user.keys.move(point->x, point->y);
        return ::testing::AssertionSuccess();
    }
    // The open card, titled `title`, watching the control under the pointer.
    ::testing::AssertionResult cardShows(const std::string& title) {
        const bool shown = testing::eventually(
            [&] {
                return screenReader.centreOf(pid(), title, ATSPI_ROLE_LABEL) &&
                       screenReader.centreOf(pid(), "The coach is watching this exact control.",
                                             ATSPI_ROLE_LABEL);
            },
            20);
        return shown ? ::testing::AssertionSuccess()
                     : ::testing::AssertionFailure() << "no open card on \"" << title << "\"";
    }
    // The coach answers with a model at `server` unless it can answer itself.
    void useModelServer() {
        const fs::path folder = home.path() / "data" / "qivra-pro" / "coach";
        fs::create_directories(folder);
        platform::writeFileAtomically(
            folder / "settings.json",
            nlohmann::json{{"provider", "Custom API"},
                           {"model", "test-model"},
                           {"customEndpoint", server.baseURL() + "/v1/chat/completions"},
                           {"temperature", 0.2},
                           {"maxTokens", 500},
                           {"userChoseProvider", true}}
                .dump());
    }
    // The product's desktop entry handles qivra: links.
    std::string linkEnvironment() {
        std::string entry =
            platform::readWholeFile(testing::inSourceTree(QIVRA_DESKTOP_ENTRY)).value_or("");
        entry.replace(entry.find("@QIVRA_PRO@"), 11, testing::inBuildTree(QIVRA_PRO).string());
        std::ofstream(home.path() / "data/applications/qivra-pro.desktop") << entry;
        fs::create_directories(home.path() / "config");
        std::ofstream(home.path() / "config/mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/qivra=qivra-pro.desktop\n";
        return "XDG_DATA_HOME='" + (home.path() / "data").string() + "' XDG_CONFIG_HOME='" +
               (home.path() / "config").string() +
               "' XDG_DATA_DIRS=/nonexistent XDG_CURRENT_DESKTOP= ";
    }

    testing::TempFolder home;
    testing::AccessibilityBus bus;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibleUser user;
    testing::AtspiButtons& screenReader = user.screenReader;
    testing::LoopbackHttpServer server;
    std::unique_ptr<testing::QivraPro> app;
};

TEST_F(QivraProResidentHelpTest, TheCardExplainsWhatThePointerRestsOnAndFollowsTheGuide) {
    ASSERT_TRUE(bus.ready());
    server.respond(
        200,
        nlohmann::json{{"choices", {{{"message", {{"role", "assistant"}, {"content", "No."}}}}}}}
            .dump());
    useModelServer();
    app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                                "qvOpenEditorAtLaunch=true\nqvShowGuideSignsInEditor=true\n",
                                {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"},
                                home.path() / "stderr.txt");
    ASSERT_TRUE(testing::eventually([&] { return screenReader.firstWindowActive(pid()); }));

    // The Speech area: the compact card in its header strip.
    ASSERT_TRUE(user.click(pid(), "Speech"));
    ASSERT_TRUE(restOn("Text to speak", ATSPI_ROLE_TEXT));
    ASSERT_TRUE(cardShows("Speech Area"));

    // Its button's click stays inside the card: the card stays open for it
    // and the coach hears the area's question, which names the new
    // conversation. (Its bubble is no proof: the chat follows its end, and
    // the answer is taller than the view, so once the answer is in, the
    // question has scrolled out.)
    ASSERT_TRUE(user.click(pid(), "Explain This", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(screenReader.settledCentreOf(
        pid(), "Explain how Qivra speech works and what I should c...", ATSPI_ROLE_LIST_ITEM))
        << "the question's conversation in the AI Coach area";
    EXPECT_TRUE(screenReader.settledCentreOf(pid(), "Speech Setup", std::nullopt))
        << "the lesson's poster on the embedded canvas";
    EXPECT_TRUE(screenReader.settledCentreOf(pid(), "Step 1: Open Speech in the editor sidebar",
                                             std::nullopt));
    EXPECT_TRUE(server.requests().empty()) << "the coach answered without the model";

    // The guide's link: its shortcut, and the guide's step for the
    // controls it points at.
    EXPECT_EQ(testing::commandOutput(
                  linkEnvironment() +
                  "xdg-open 'qivra://editor?guide=create-launch-shortcut&app=gedit'; echo \"exit "
                  "$?\""),
              "exit 0\n");
    ASSERT_TRUE(testing::eventually(
        [&] { return user.fieldText(pid(), "Shortcut Name") == "Launch gedit"; }, 20))
        << user.fieldText(pid(), "Shortcut Name");
    ASSERT_TRUE(restOn("Add Launcher", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(cardShows("Add Launcher"));
    EXPECT_TRUE(screenReader.centreOf(pid(), "Guide Active", ATSPI_ROLE_LABEL));
    EXPECT_TRUE(screenReader.centreOf(pid(), "Step 1 of 3", ATSPI_ROLE_LABEL));

    ASSERT_TRUE(user.click(pid(), "Add Launcher", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(user.click(pid(), "Hotkey…"));
    std::optional<std::string> recorder;
    ASSERT_TRUE(testing::eventually([&] {
        recorder = screenReader.nameStartingWith(pid(), "Hotkey: ");
        return recorder.has_value();
    }));
    ASSERT_TRUE(restOn(*recorder));
    ASSERT_TRUE(cardShows("Hotkey Recorder"))
        << "running: " << app->process().running() << "\n"
        << platform::readWholeFile(home.path() / "stderr.txt").value_or("");
    EXPECT_TRUE(screenReader.centreOf(pid(), "Step 2 of 3", ATSPI_ROLE_LABEL));
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace qivra
