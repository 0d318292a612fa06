// The activity log pane's list over a real engine's log.
#include <gtest/gtest.h>

#include "editor/shell/EditorNotifications.h"
#include "editor/shell/LogViewModel.h"
#include "tests/editor/EditorWindowFixture.h"

namespace qivra::editor {
namespace {

class LogViewModelTest : public testing::EditorWindowFixture {
protected:
    // The pane's list over an engine whose log starts empty.
    LogViewModel& emptyLog() {
        startEngine({});
        engine->executionLog().set({});
        log_ = std::make_unique<LogViewModel>(engine);
        return *log_;
    }
    void add(const std::string& name, const std::string& message, bool isError = false) {
        engine->appendLog(name, message, isError, false);
        loop.runUntilIdle();
    }
    static std::vector<std::string> shown(const LogViewModel& log) {
        std::vector<std::string> names;
        for (const auto* entry : log.shownEntries())
            names.push_back(entry->shortcutName);
        return names;
    }

    std::unique_ptr<LogViewModel> log_;
};

TEST_F(LogViewModelTest, AnEmptyLogHasNoActivity) {
    auto& log = emptyLog();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(log.countText(), "0 entries");
    EXPECT_EQ(log.emptyTitle(), "No Activity");
    EXPECT_EQ(log.emptyMessage(), "Shortcut execution history will appear here.");
}

TEST_F(LogViewModelTest, SearchAndTheErrorSwitchCombineNewestLast) {
    auto& log = emptyLog();
    add("mail sync", "Fetched 3 messages");
    add("Backup", "Disk full", true);
    add("Deploy", "MAILER rejected the key", true);
    add("Notes", "Saved");
    EXPECT_EQ(log.rowCount(), 4) << "entries added after the pane opened show at once";
    EXPECT_EQ(shown(log), (std::vector<std::string>{"mail sync", "Backup", "Deploy", "Notes"}));
    EXPECT_EQ(log.data(log.index(3), LogViewModel::ShortcutNameRole).toString(), "Notes");

    struct Case {
        const char* search;
        bool errorsOnly;
        std::vector<std::string> names;
        const char* count;
        const char* emptyTitle;  // what an empty list would say
    };
    const std::vector<Case> cases{
        {"MAIL", false, {"mail sync", "Deploy"}, "2 entries", "No Matches"},
        {"full", false, {"Backup"}, "1 entries", "No Matches"},
        {"mail", true, {"Deploy"}, "1 entries", "No Matches"},
        {"", true, {"Backup", "Deploy"}, "2 entries", "No Activity"},
        {"zebra", false, {}, "0 entries", "No Matches"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        log.setSearchText(c.search);
        log.setShowErrorsOnly(c.errorsOnly);
        EXPECT_EQ(shown(log), c.names);
        EXPECT_EQ(log.countText(), c.count);
        EXPECT_EQ(log.emptyTitle(), c.emptyTitle);
    }
    EXPECT_EQ(log.emptyMessage(), "Try a different search term.");
}

TEST_F(LogViewModelTest, ErrorsOnlyWithoutErrorsAndWithoutSearchIsNoActivity) {
    auto& log = emptyLog();
    add("Notes", "Saved");
    log.setShowErrorsOnly(true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(log.emptyTitle(), "No Activity");
}

TEST_F(LogViewModelTest, EntriesThatLeaveTheLogLeaveTheList) {
    auto& log = emptyLog();
    add("One", "a");
    add("Two", "mail");
    add("Three", "mail");
    // The log drops its oldest entry (its back) and gains a new one.
    auto entries = engine->executionLog().value();
    entries.pop_back();
    engine->executionLog().set(entries);
    add("Four", "MAIL");
    log.setSearchText("mail");
    EXPECT_EQ(shown(log), (std::vector<std::string>{"Two", "Three", "Four"}));
    EXPECT_EQ(log.data(log.index(2), LogViewModel::MessageRole).toString(), "MAIL");
}

TEST_F(LogViewModelTest, ShowsTheNewestPageAndEarlierPagesOnRequest) {
    auto& log = emptyLog();
    const auto entry = [](const std::string& name, const std::string& message) {
        return LogEntry{platform::Uuid::random(), platform::TimePoint{}, name, message, false};
    };
    LogEntries entries;
    for (int i = 0; i < 1'200; ++i)
        entries.push_front(entry("Run " + std::to_string(i), i % 2 ? "odd" : "even"));
    engine->executionLog().set(entries);
    EXPECT_EQ(log.rowCount(), 500);
    EXPECT_TRUE(log.hasEarlier());
    EXPECT_EQ(log.countText(), "1200 entries") << "the count is the whole log's";
    EXPECT_EQ(shown(log).front(), "Run 700");
    EXPECT_EQ(shown(log).back(), "Run 1199");

    add("Newest", "even");
    EXPECT_EQ(log.rowCount(), 500);
    EXPECT_EQ(shown(log).front(), "Run 701");
    EXPECT_EQ(shown(log).back(), "Newest");
    EXPECT_EQ(log.countText(), "1201 entries");

    log.showEarlier();
    EXPECT_EQ(log.rowCount(), 1000);
    EXPECT_EQ(shown(log).front(), "Run 201");

    log.setSearchText("odd");
    EXPECT_EQ(log.rowCount(), 600);
    EXPECT_FALSE(log.hasEarlier());
    EXPECT_EQ(shown(log).front(), "Run 1");

    // Entries read from the file after the pane opened join at the back;
    // those that leave the log go from the back.
    auto grown = engine->executionLog().value();
    grown.push_back(entry("Oldest", "odd"));
    engine->executionLog().set(grown);
    EXPECT_EQ(log.countText(), "601 entries");
    EXPECT_EQ(shown(log).front(), "Oldest");
    grown.erase(grown.end() - 3, grown.end());  // Oldest, Run 0, Run 1
    engine->executionLog().set(grown);
    EXPECT_EQ(log.countText(), "599 entries");
    EXPECT_EQ(shown(log).front(), "Run 3");
}

TEST_F(LogViewModelTest, TheWindowMakesANewListEachTimeTheLogIsShown) {
    auto& window = open();
    EXPECT_EQ(window.logView(), nullptr);
    window.select(SidebarSelection::area(AuxSection::log));
    loop.runUntilIdle();
    ASSERT_NE(window.logView(), nullptr);
    window.logView()->setSearchText("x");
    window.select(SidebarSelection::showAllItems());
    EXPECT_EQ(window.logView(), nullptr);
    window.select(SidebarSelection::area(AuxSection::log));
    loop.runUntilIdle();
    ASSERT_NE(window.logView(), nullptr);
    EXPECT_EQ(window.logView()->searchText(), "") << "the search starts empty again";
}

TEST_F(LogViewModelTest, TheFailureBannerAsksTheCoachAreaOrGoes) {
    auto& window = open();
    const auto prompts = record(EditorNotifications::coachPromptRequested);
    for (const bool ask : {false, true}) {
        SCOPED_TRACE(ask ? "Ask Coach" : "Dismiss");
        window.select(SidebarSelection::area(AuxSection::log));
        loop.runUntilIdle();
        engine->pendingCoachPrompt.set(
            "My shortcut \"Mail\" failed with this error: \u201Cboom\u201D How can I fix it?");
        EXPECT_FALSE(window.pendingCoachPrompt().isEmpty());
        if (ask)
            window.askCoachAboutFailure();
        else
            window.dismissFailureBanner();
        EXPECT_EQ(window.pendingCoachPrompt(), "") << "the banner goes";
        EXPECT_EQ(window.selectedAux(), ask ? AuxSection::coach : AuxSection::log);
        loop.advanceBy(platform::seconds(0.09));
        EXPECT_TRUE(prompts->empty());
        loop.advanceBy(platform::seconds(0.02));
        EXPECT_EQ(prompts->size(), ask ? 1u : 0u);
    }
    EXPECT_EQ(platform::textValue(prompts->front(), "prompt"),
              "My shortcut \"Mail\" failed with this error: \u201Cboom\u201D How can I fix it?");
    EXPECT_EQ(window.displayedAux(), AuxSection::coach);
}

}  // namespace
}  // namespace qivra::editor
