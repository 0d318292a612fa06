#include "plugins/files-system/printing/PrintPlugin.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/sim/SimPopupMenuPresenter.h"
#include "platform/sim/SimProcessRunner.h"
#include "platform/sim/SimScriptHost.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

namespace fs = std::filesystem;
using Params = AnyCodableMap;
using platform::ProcessResult;
using platform::ScriptOutcome;
using platform::SimProcessRunner;
using testing::described;

ProcessResult exited(int status, std::string output = "", std::string error = "") {
    ProcessResult result;
    result.exitStatus = status;
    result.output = std::move(output);
    result.errorOutput = std::move(error);
    return result;
}

class PrintPluginTest : public ::testing::Test {
protected:
    PrintPluginTest() {
        processes.addProgram("/tools/lpstat", [this](const SimProcessRunner::Call& call) {
            if (call.arguments.at(1) == "-e") return exited(0, printers);
            return exited(0, defaultLine);
        });
        processes.addProgram("/tools/lpoptions", exited(0));
        processes.addProgram("/tools/lpr", [](const SimProcessRunner::Call& call) {
            return exited(call.arguments.back().ends_with("c.pdf") ? 1 : 0);
        });
        fs::create_directories(root / "Docs/sub.pdf");
        for (const char* name : {"Docs/a.pdf", "Docs/B.PDF", "Docs/c.pdf", "Docs/.x.pdf",
                                 "Docs/notes.md", "Only/.h.pdf", "Only/x.zip", "-P.txt"}) {
            fs::create_directories((root / name).parent_path());
            std::ofstream(root / name) << "x";
        }
    }
    PluginResult run(const Params& data) {
        return testing::runOnWorker(loop, [&] { return plugin.execute(data, {}); }).result;
    }
    std::vector<std::vector<std::string>> callsOf(const std::string& tool) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& call : processes.calls())
            if (call.program == "/tools/" + tool) out.push_back(call.arguments);
        return out;
    }
    std::string home(const std::string& name) const { return (root / name).string(); }

    std::string printers = "Office\nhome_laser\n";
    std::string defaultLine = "system default destination: Office\n";
    testing::TempFolder root;
    platform::VirtualTimeLoop loop;
    SimProcessRunner processes;
    platform::SimScriptHost scripts;
    platform::SimPopupMenuPresenter menus;
    PrintPlugin plugin{loop, processes, scripts, &menus, root.path(), "/tools"};
};

TEST_F(PrintPluginTest, ResolvesCommandsAndValidates) {
    const std::string nope =
        "The printer “nope” can't be found. Check the name in the desktop's printer settings "
        "(GNOME Settings → Printers, KDE System Settings → Printers, or the CUPS page at "
        "http://localhost:631).";
    struct Case {
        Params data;
        std::int64_t code;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {{}, 1, "Enter the printer name."},
        {{{"actionType", AnyCodable(0)}, {"printerName", AnyCodable("nope")}}, 1, nope},
        {{{"actionType", AnyCodable(9)}}, 9, "Unknown print command. Choose one from the menu."},
        {{{"subAction", AnyCodable(" showMenu ")}}, 2, std::nullopt},
        {{{"subAction", AnyCodable("printSelection")}, {"Printer", AnyCodable("nope")}}, 3, nope},
        {{{"subAction", AnyCodable("folder")}}, 4, "Choose the folder whose documents to print."},
        {{{"subAction", AnyCodable("folder")}, {"path", AnyCodable("Gone")}},
         4,
         "The folder “" + home("Gone") + "” can't be found. Choose it again with Browse…"},
        {{{"subAction", AnyCodable("folder")}, {"Path", AnyCodable("~/Docs/a.pdf")}},
         4,
         "“" + home("Docs/a.pdf") + "” is a file, not a folder."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintPlugin::resolvedActionType(c.data), c.code);
        EXPECT_EQ(plugin.validate(c.data), c.problem);
    }
    EXPECT_EQ(PrintPlugin::subAction(7), "default");
    EXPECT_EQ(PrintPlugin::subAction(3), "selection");
}

TEST_F(PrintPluginTest, SetsTheDefaultPrinterByItsOwnName) {
    EXPECT_EQ(described(run({{"printer", AnyCodable(" HOME_LASER ")}})),
              "The default printer is now “home_laser”.");
    EXPECT_EQ(callsOf("lpoptions"),
              (std::vector<std::vector<std::string>>{{"/tools/lpoptions", "-d", "home_laser"}}));
    processes.addProgram("/tools/lpoptions", exited(1, "", "lpoptions: Forbidden\n"));
    EXPECT_EQ(described(run({{"printer", AnyCodable("office")}})), "failure: lpoptions: Forbidden");
    processes.addProgram("/tools/lpoptions", exited(2));
    EXPECT_EQ(described(run({{"printer", AnyCodable("office")}})),
              "failure: Could not set the default printer to “Office”.");
}

TEST_F(PrintPluginTest, PrintsAFolderWithAbsolutePathsAndReportsFailures) {
    EXPECT_EQ(described(run({{"subAction", AnyCodable("folder")},
                             {"folderPath", AnyCodable("Docs")},
                             {"printerName", AnyCodable("office")}})),
              "Sent 2 documents to the printer. Printer: Office.\nCould not print: c.pdf.");
    auto printed = callsOf("lpr");
    ASSERT_EQ(printed.size(), 3u);
    std::sort(printed.begin(), printed.end());
    EXPECT_EQ(printed[0],
              (std::vector<std::string>{"/tools/lpr", "-P", "Office", home("Docs/B.PDF")}));
    for (const auto& call : printed)
        EXPECT_EQ(call.back().front(), '/');
    EXPECT_EQ(described(run({{"subAction", AnyCodable("folder")}, {"path", AnyCodable("~/Only")}})),
              "failure: That folder has no documents to print (PDF, image, or text).");
}

TEST_F(PrintPluginTest, PrintsTheSelectedDocuments) {
    struct Case {
        ScriptOutcome selection;
        std::string result;
    };
    const Case cases[] = {
        {ScriptOutcome::answered(home("Docs/a.pdf") + "\n\n" + home("Docs/sub.pdf") + "\n"),
         "Sent 1 document to the printer."},
        {ScriptOutcome::answered(home("Docs/c.pdf")),
         "failure: Could not print that document. Check that a printer is available."},
        {ScriptOutcome::answered(home("Docs") + "\n-P.txt\n"),
         "failure: No document is selected. Select one or more files in the file manager (PDF, "
         "image, or "
         "text), then click Test again."},
        {ScriptOutcome::failed("Not authorized to send Apple events"),
         "failure: The file manager refused to tell Qivra Pro its selection. Select the files "
         "in a file manager window, then click Test again."},
        {ScriptOutcome::failed("Linux file managers do not share their selection."),
         "failure: Linux file managers do not share their selection."},
    };
    for (const Case& c : cases) {
        scripts.answerNext(c.selection);
        EXPECT_EQ(described(run({{"subAction", AnyCodable("selection")}})), c.result);
        EXPECT_EQ(scripts.scripts().back(), PrintPlugin::selectionScript);
    }
    EXPECT_EQ(callsOf("lpr").front(), (std::vector<std::string>{"/tools/lpr", home("Docs/a.pdf")}));
}

TEST_F(PrintPluginTest, TheMenuMarksTheDefaultAndSetsTheChoice) {
    menus.chooseNext({"home_laser"});
    EXPECT_EQ(described(run({{"subAction", AnyCodable("menu")}})),
              "The default printer is now “home_laser”.");
    const auto& shown = menus.shownMenus().at(0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "home_laser");
    EXPECT_FALSE(shown[0].checked);
    EXPECT_TRUE(shown[1].checked);
    defaultLine = "no system default destination";
    EXPECT_EQ(described(run({{"subAction", AnyCodable("menu")}})),
              "Closed the printer menu without choosing a printer.");
    EXPECT_FALSE(menus.shownMenus().at(1)[1].checked);
    printers = "";
    EXPECT_EQ(described(run({{"subAction", AnyCodable("menu")}})),
              "failure: No printers are set up. Add one in the desktop's printer settings (GNOME "
              "Settings → Printers, KDE System Settings → Printers, or the CUPS page at "
              "http://localhost:631).");
}

TEST(PrintPluginLpstat, KeepsOnlyNamesAPrinterCanHave) {
    EXPECT_EQ(PrintPlugin::printerNamesFromLpstat("Office\r\n\n  Home \nbad/name\nbad#x\n" +
                                                  std::string(200, 'x') + "\nct\x01l\nLast"),
              (std::vector<std::string>{"Office", "Home", "Last"}));
}

}  // namespace
}  // namespace qivra::plugins
