#include <gtest/gtest.h>

#include "editor/preferences/ReferenceManualsModel.h"
#include "editor/preferences/ZovEzivaPrefsModel.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "platform/files/AtomicFile.h"
#include "platform/sim/SimApplicationCatalog.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimFilePanels.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

namespace fs = std::filesystem;

// Every notice of one name, in order.
struct Notices {
    Notices(platform::NotificationCenter& center, std::string_view name)
        : registration(center.observe(std::string(name), [this](const platform::UserInfo& info) {
              const auto key = platform::textValue(info, "key");
              posted.push_back(key.value_or("<none>"));
          })) {}
    std::vector<std::string> posted;
    platform::NotificationCenter::Registration registration;
};

class ZovEzivaPrefsTest : public ::testing::Test {
protected:
    ZovEzivaPrefsModel& make() {
        model = std::make_unique<ZovEzivaPrefsModel>(ZovEzivaPrefsModel::Dependencies{
            defaults, notifications, clipboard, trace, alerts, [this] { ++permissionsShown; }});
        return *model;
    }

    platform::InMemoryUserDefaults defaults;
    platform::NotificationCenter notifications;
    platform::VirtualTimeLoop loop;
    platform::SimClipboard clipboard{loop};
    CoachAgentTraceRecorder trace;
    AlertModel alerts;
    int permissionsShown = 0;
    platform::TimePoint clock() { return loop.now(); }
    Notices changes{notifications, AppPreferenceKeys::guidePreferenceDidChange};
    Notices setups{notifications, AppPreferenceKeys::guideSetupRequested};
    std::unique_ptr<ZovEzivaPrefsModel> model;
};

TEST_F(ZovEzivaPrefsTest, NothingStoredShowsTheDefaultsAndShowingPostsNothing) {
    auto& zov = make();
    EXPECT_FALSE(zov.overlayEnabled());
    EXPECT_FALSE(zov.speakUnderPointer());
    EXPECT_FALSE(zov.property("speakAvailable").toBool());
    EXPECT_TRUE(zov.explainHotkeyEnabled());
    EXPECT_FALSE(zov.agentEnabled());
    zov.appeared();
    EXPECT_TRUE(changes.posted.empty());
    // Values that are not Booleans read as the defaults, as the application reads them.
    defaults.setValue(AppPreferenceKeys::explainHotkeyEnabled, "no");
    defaults.setValue(AppPreferenceKeys::guideOverlayEnabled, 1);
    EXPECT_TRUE(zov.explainHotkeyEnabled());
    EXPECT_FALSE(zov.overlayEnabled());
}

// Each flip of a guide switch stores, then posts its key once; a switch set
// to what it holds posts nothing; the agent's switch posts nothing.
TEST_F(ZovEzivaPrefsTest, EachGuideSwitchFlipPostsItsKeyOnceAfterStoring) {
    auto& zov = make();
    std::vector<bool> storedWhenPosted;
    auto seen = notifications.observe(
        std::string(AppPreferenceKeys::guidePreferenceDidChange),
        [&](const platform::UserInfo& info) {
            storedWhenPosted.push_back(defaults.boolValue(*platform::textValue(info, "key")));
        });
    struct Flip {
        std::function<void()> act;
        std::vector<std::string> posted;
    };
    const std::string overlay(AppPreferenceKeys::guideOverlayEnabled);
    const std::string speak(AppPreferenceKeys::speakUnderPointer);
    const std::string explain(AppPreferenceKeys::explainHotkeyEnabled);
    const std::vector<Flip> flips{
        {[&] { zov.setOverlayEnabled(true); }, {overlay}},
        {[&] { zov.setOverlayEnabled(true); }, {}},
        {[&] { zov.setSpeakUnderPointer(true); }, {speak}},
        {[&] { zov.setExplainHotkeyEnabled(true); }, {}},
        {[&] { zov.setExplainHotkeyEnabled(false); }, {explain}},
        {[&] { zov.setAgentEnabled(true); }, {}},
        {[&] { zov.setOverlayEnabled(false); }, {overlay}},
    };
    for (std::size_t i = 0; i < flips.size(); ++i) {
        changes.posted.clear();
        flips[i].act();
        EXPECT_EQ(changes.posted, flips[i].posted) << "flip " << i;
    }
    EXPECT_EQ(storedWhenPosted, (std::vector<bool>{true, true, false, false}));
    // The overlay off only disables speaking; its stored value stays.
    EXPECT_FALSE(zov.property("speakAvailable").toBool());
    EXPECT_TRUE(zov.speakUnderPointer());
    EXPECT_EQ(defaults.value(CoachAgentSettings::userDefaultsKey), nlohmann::json(true));
    EXPECT_TRUE(setups.posted.empty());
    zov.requestSetup();
    EXPECT_EQ(setups.posted, (std::vector<std::string>{"<none>"}));
    zov.openPermissions();
    EXPECT_EQ(permissionsShown, 1);
}

TEST_F(ZovEzivaPrefsTest, TheAgentSwitchShowsAChangeMadeElsewhereWhenTheGroupAppears) {
    auto& zov = make();
    CoachAgentSettings(defaults).setEnabled(true);
    EXPECT_FALSE(zov.agentEnabled());
    zov.appeared();
    EXPECT_TRUE(zov.agentEnabled());
    EXPECT_TRUE(changes.posted.empty());
}

TEST_F(ZovEzivaPrefsTest, CopyingASessionNeedsStepsAndPutsTheSummaryOnTheClipboard) {
    auto& zov = make();
    clipboard.setText("the user's own text");
    const QString before = zov.sessionNote();
    zov.copySession();
    EXPECT_TRUE(alerts.visible());
    EXPECT_EQ(alerts.title(), "No Guide Steps Yet");
    EXPECT_EQ(alerts.message(),
              "Use Explain or Speak Under Pointer first, then copy the recorded session.");
    EXPECT_EQ(clipboard.text(), "the user's own text");
    EXPECT_EQ(zov.sessionNote(), before);
    alerts.answer(0);

    trace.record({clock(), CoachAgentTraceStep::Kind::peek, "Peeked with read_screen",
                  "read_screen", "gedit"});
    zov.copySession();
    EXPECT_FALSE(alerts.visible());
    EXPECT_EQ(clipboard.text(), trace.shortcutDraftSummary());
    EXPECT_EQ(zov.sessionNote(), "Guide session copied. You can paste it into Teach.");
    // More steps, a second copy: the longer summary.
    trace.record({clock(), CoachAgentTraceStep::Kind::explain, "Explained the Save button",
                  std::nullopt, "gedit"});
    zov.copySession();
    EXPECT_EQ(clipboard.text(), trace.shortcutDraftSummary());
    EXPECT_NE(clipboard.text()->find("Explained the Save button"), std::string::npos);
    // A group made anew starts with the first note again.
    EXPECT_EQ(make().sessionNote(), before);
}

class ReferenceManualsTest : public ::testing::Test {
protected:
    ReferenceManualsTest() {
        fs::create_directories(root / "help" / "gedit");
        platform::writeFileAtomically(root / "help" / "gedit" / "index.page",
                                      "<page><p>How to save a file</p></page>");
    }
    ReferenceManualsModel& make() {
        model = std::make_unique<ReferenceManualsModel>(ReferenceManualsModel::Dependencies{
            library, notifications, panels, root / "applications", alerts});
        return *model;
    }
    fs::path file(const std::string& name, const std::string& text) {
        platform::writeFileAtomically(root / name, text);
        return root / name;
    }
    QStringList titles() const {
        QStringList titles;
        for (const auto& row : model->rows())
            titles.append(row.toMap()["title"].toString());
        return titles;
    }
    // The shown alert's message, answered.
    std::string alert() {
        if (!alerts.visible()) return "<none>";
        EXPECT_EQ(alerts.title(), "Reference Manual");
        const std::string message = alerts.message().toStdString();
        alerts.answer(0);
        return message;
    }

    testing::TempFolder root;
    platform::NotificationCenter notifications;
    platform::VirtualTimeLoop clock;
    platform::SimApplicationCatalog catalog{
        {{.id = "org.gnome.gedit",
          .file = root / "applications" / "org.gnome.gedit.desktop",
          .name = "gedit",
          .program = "gedit",
          .helpFolders = {root / "help" / "gedit"}}}};
    CoachManualLibrary library{root / "manuals", notifications, clock, catalog};
    platform::SimFilePanels panels;
    AlertModel alerts;
    std::unique_ptr<ReferenceManualsModel> model;
};

TEST_F(ReferenceManualsTest, AFileBecomesTheTopRowAndEveryOutcomeIsAnAlert) {
    auto& manuals = make();
    EXPECT_TRUE(manuals.rows().isEmpty());

    // A cancelled panel: nothing.
    manuals.addManualFile();
    ASSERT_EQ(panels.openPanels(), 1u);
    EXPECT_EQ(panels.requests().back().title, "Choose a Markdown or plain-text manual");
    panels.cancel();
    EXPECT_EQ(alert(), "<none>");

    manuals.addManualFile();
    panels.choose(file("Notes.md", "# Notes\nUse Ctrl+S.\n"));
    EXPECT_EQ(alert(), "Added \u201CNotes.md\u201D to the coach.");
    manuals.addManualFile();
    panels.choose(file("Later.txt", "Later text"));
    EXPECT_EQ(alert(), "Added \u201CLater.txt\u201D to the coach.");
    EXPECT_EQ(titles(), (QStringList{"Later", "Notes"}));
    EXPECT_EQ(manuals.rows()[1].toMap()["sourceLabel"].toString(), "Notes.md");

    // Blank and line ends only: refused, no row.
    manuals.addManualFile();
    panels.choose(file("Blank.md", "  \n\t\n"));
    EXPECT_EQ(alert(), "That file appears to be empty.");
    EXPECT_EQ(titles(), (QStringList{"Later", "Notes"}));

    // Trash: the row goes at once, no alert; the other keeps its place.
    manuals.remove(1);
    EXPECT_EQ(alert(), "<none>");
    EXPECT_EQ(titles(), (QStringList{"Later"}));
    manuals.remove(5);
    EXPECT_EQ(titles(), (QStringList{"Later"}));
}

// The typed name, the field afterwards, the alert, and the rows added.
struct ImportCase {
    QString typed;
    bool enabled;
    std::string alert;
    QString fieldAfter;
    int rowsAdded;
};

TEST_F(ReferenceManualsTest, ImportHelpTakesTheTrimmedNameAndKeepsTheFieldOnFailure) {
    const std::vector<ImportCase> cases{
        {" gedit ", true, "Added help for gedit.", "", 1},
        {"\tgedit", true, "Added help for gedit.", "", 1},
        {"x", true, "Could not find an application named \u201Cx\u201D.", "x", 0},
        {"", false, "<none>", "", 0},
        {" \t ", false, "<none>", " \t ", 0},
    };
    auto& manuals = make();
    for (const auto& c : cases) {
        const auto before = manuals.rows().size();
        manuals.setAppNameInput(c.typed);
        EXPECT_EQ(manuals.canImportHelp(), c.enabled) << c.typed.toStdString();
        manuals.importHelp();
        EXPECT_EQ(alert(), c.alert) << c.typed.toStdString();
        EXPECT_EQ(manuals.appNameInput(), c.fieldAfter) << c.typed.toStdString();
        EXPECT_EQ(manuals.rows().size() - before, c.rowsAdded) << c.typed.toStdString();
    }
}

TEST_F(ReferenceManualsTest, AnApplicationChosenAsADesktopEntryImportsItsHelpByItsId) {
    auto& manuals = make();
    manuals.addFromApplications();
    ASSERT_EQ(panels.openPanels(), 1u);
    const auto& request = panels.requests().back();
    EXPECT_EQ(request.title, "Choose an app to import its Help book when available");
    EXPECT_EQ(request.startFolder, root / "applications");
    EXPECT_EQ(request.nameFilters, (std::vector<std::string>{"Applications (*.desktop)"}));
    panels.choose(root / "applications" / "org.gnome.gedit.desktop");
    EXPECT_EQ(alert(), "Added help for org.gnome.gedit.");
    EXPECT_EQ(titles(), (QStringList{"gedit Help"}));
    manuals.addFromApplications();
    panels.cancel();
    EXPECT_EQ(alert(), "<none>");
    EXPECT_EQ(manuals.rows().size(), 1);
}

TEST_F(ReferenceManualsTest, TheRowsFollowTheLibraryWhoeverChangesIt) {
    auto& manuals = make();
    int changes = 0;
    QObject::connect(&manuals, &ReferenceManualsModel::rowsChanged, [&] { ++changes; });
    library.addManual(file("Outside.md", "text"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(titles(), (QStringList{"Outside"}));
    // Titles are plain text for the view, whatever they hold.
    library.addManual(file("<b>x & y.md", "text"));
    EXPECT_EQ(titles().front(), "<b>x & y");
}

}  // namespace
}  // namespace qivra::editor
