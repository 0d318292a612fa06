#include "engine/ActivityLog.h"

#include "engine/ReportRetention.h"
#include "models/json/Coding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::readWholeFile;
using platform::TimePoint;
using platform::VirtualTimeLoop;

LogEntry entryAt(TimePoint date, std::string message = "ran", bool isError = false) {
    return {platform::Uuid::random(), date, "Shortcut", std::move(message), isError};
}

std::vector<std::string> messagesOf(const std::vector<LogEntry>& entries) {
    std::vector<std::string> messages;
    for (const auto& entry : entries)
        messages.push_back(entry.message);
    return messages;
}

TEST(LogEntryTest, JsonFormHasTheFiveKeysInOrderWithReferenceDateSeconds) {
    const auto id = *platform::Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    const LogEntry entry{id, TimePoint(978307200s) + 10500ms, "Engine", "Started", false};
    const nlohmann::ordered_json json = entry;
    EXPECT_EQ(json.dump(), R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":10.5,)"
                           R"("shortcutName":"Engine","message":"Started","isError":false})");
    EXPECT_EQ(Json::parse(json.dump()).get<LogEntry>(), entry);
    // Readers accept any key order.
    EXPECT_EQ(Json::parse(R"({"isError":false,"message":"Started","shortcutName":"Engine",)"
                          R"("date":10.5,"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"})")
                  .get<LogEntry>(),
              entry);
}

TEST(LogEntryTest, EveryKeyIsRequiredWithItsExactType) {
    const std::string valid =
        R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":1,"shortcutName":"a","message":"b")";
    for (const std::string& bad : std::vector<std::string>{
             "{" + valid + "}",                    // isError missing
             "{" + valid + R"(,"isError":1})",     // a number is no Boolean
             "{" + valid + R"(,"isError":null})",  // null is no Boolean
             R"({"id":"nope","date":1,"shortcutName":"a","message":"b","isError":true})",
             R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":true,"shortcutName":"a",)"
             R"("message":"b","isError":true})",
             R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":1e300,"shortcutName":"a",)"
             R"("message":"b","isError":true})",
         }) {
        EXPECT_ANY_THROW(coding::decodeValue<LogEntry>(Json::parse(bad))) << bad;
    }
}

class ActivityLogTest : public ::testing::Test {
protected:
    ActivityLogTest() { makeLog(); }

    void makeLog() {
        log = std::make_unique<ActivityLog>(
            ActivityLog::Dependencies{loop, loop, loop, [this] { return folder(); },
                                      [this] { return retentionDays; }},
            willChange);
    }
    // The data folder; counts how often the writer asks for it, and on which thread.
    fs::path folder() {
        ++folderAsked;
        if (loop.isMainThread()) ++folderAskedOnMain;
        while (holdWrites && !loop.isMainThread())
            std::this_thread::yield();
        return root / "Qivra2";
    }
    fs::path file() const { return root / "Qivra2" / "ActivityReport.json"; }
    void writeFile(const std::vector<LogEntry>& entries) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& entry : entries)
            list.push_back(entry);
        fs::create_directories(file().parent_path());
        std::ofstream(file()) << list.dump(2);  // pretty, unlike what the log writes
    }
    std::vector<LogEntry> fileEntries() const {
        return coding::decodeValue<std::vector<LogEntry>>(Json::parse(*readWholeFile(file())));
    }
    TimePoint today(std::chrono::hours hour) const {
        return VirtualTimeLoop::defaultStart() + hour;
    }

    testing::TempFolder root;
    VirtualTimeLoop loop;
    Signal<> willChange;
    int retentionDays = 0;
    std::atomic<int> folderAsked = 0;
    std::atomic<int> folderAskedOnMain = 0;
    std::atomic<bool> holdWrites = false;  // a write waits while this is set
    std::unique_ptr<ActivityLog> log;
};

TEST_F(ActivityLogTest, AppendsNewestFirstOnTheMainQueueAndWritesTheFile) {
    int announcements = 0;
    willChange.subscribe([&] { ++announcements; });
    log->append("Engine", "Started", false);
    log->append("Copy", "Failed: no text", true, [&] {
        // The report callback comes after the file has been written.
        EXPECT_EQ(fileEntries().size(), 2u);
    });
    EXPECT_TRUE(log->value().empty()) << "inserted later, on the main queue";
    loop.runUntilIdle();

    EXPECT_EQ(messagesOf(log->value()), (std::vector<std::string>{"Failed: no text", "Started"}));
    EXPECT_TRUE(log->value().front().isError);
    EXPECT_EQ(fileEntries(), log->value());
    EXPECT_EQ(readWholeFile(file())->front(), '[');
    EXPECT_EQ(readWholeFile(file())->find('\n'), std::string::npos) << "written compactly";
    EXPECT_EQ(announcements, 4) << "insertion and retention each announce";
}

TEST_F(ActivityLogTest, EntryQueuedWhenTheLogGoesIsDropped) {
    bool called = false;
    log->append("Engine", "Stopped", false, [&] { called = true; });
    log.reset();
    loop.runUntilIdle();
    EXPECT_FALSE(called);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(ActivityLogTest, RetentionKeepsTheLastCalendarDays) {
    loop.advanceBy(15h);  // 2026-01-01 15:00 UTC
    const std::vector<LogEntry> entries{
        entryAt(today(9h), "today 09:00"), entryAt(today(-1h) + 59min, "yesterday 23:59"),
        entryAt(today(-24h), "yesterday 00:00"), entryAt(today(-25h), "two days ago 23:00")};
    const struct {
        int days;
        std::vector<std::string> kept;
    } cases[] = {
        {1, {"today 09:00"}},
        {2, {"today 09:00", "yesterday 23:59", "yesterday 00:00"}},
        {0, messagesOf(entries)},
        {-3, messagesOf(entries)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messagesOf(applyReportRetention(entries, c.days, loop.now())), c.kept) << c.days;
}

TEST_F(ActivityLogTest, RetentionAtExactlyMidnightKeepsOneMoreDay) {
    const std::vector<LogEntry> entries{entryAt(today(-1h), "yesterday 23:00")};
    EXPECT_EQ(applyReportRetention(entries, 1, loop.now()).size(), 1u);
    EXPECT_EQ(applyReportRetention(entries, 1, loop.now() + 1ms).size(), 0u);
}

TEST_F(ActivityLogTest, MalformedFileLoadsEmptyAndStaysUntilTheNextEntry) {
    fs::create_directories(file().parent_path());
    const std::string malformed =
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":1,"shortcutName":"a","message":"b"}])";
    std::ofstream(file()) << malformed;
    log->load();
    EXPECT_TRUE(log->value().empty());
    EXPECT_EQ(readWholeFile(file()), malformed);

    log->append("Engine", "Started", false);
    loop.runUntilIdle();
    EXPECT_EQ(messagesOf(fileEntries()), std::vector<std::string>{"Started"});
}

TEST_F(ActivityLogTest, LoadingRewritesTheFileOnlyWhenRetentionRemovedEntries) {
    loop.advanceBy(15h);
    writeFile({entryAt(today(9h), "today"), entryAt(today(-30h), "old")});
    const auto pretty = readWholeFile(file());

    retentionDays = 0;
    log->load();
    EXPECT_EQ(messagesOf(log->value()), (std::vector<std::string>{"today", "old"}));
    EXPECT_EQ(readWholeFile(file()), pretty) << "nothing pruned, nothing written";

    retentionDays = 1;
    makeLog();
    log->load();
    EXPECT_EQ(messagesOf(log->value()), std::vector<std::string>{"today"});
    loop.runUntilIdle();  // the writer's worker
    EXPECT_EQ(messagesOf(fileEntries()), std::vector<std::string>{"today"});
}

TEST_F(ActivityLogTest, ApplyRetentionWritesOnlyWhenItRemovesEntries) {
    loop.advanceBy(15h);
    writeFile({entryAt(today(9h), "today"), entryAt(today(-30h), "old")});
    retentionDays = 3;
    log->load();
    const auto before = readWholeFile(file());

    retentionDays = 5;  // keeping more days changes nothing
    log->applyRetention();
    EXPECT_EQ(readWholeFile(file()), before);

    retentionDays = 1;  // from a worker: queued for the main thread
    std::thread([&] { log->applyRetention(); }).join();
    EXPECT_EQ(log->value().size(), 2u);
    loop.runUntilIdle();
    EXPECT_EQ(messagesOf(log->value()), std::vector<std::string>{"today"});
    EXPECT_EQ(messagesOf(fileEntries()), std::vector<std::string>{"today"});
}

TEST_F(ActivityLogTest, TheFileIsWrittenOffTheMainThreadAndABurstIsWrittenTwice) {
    log->load();
    loop.runUntilIdle();
    folderAsked = 0;
    folderAskedOnMain = 0;
    // The first write is held up while thirty more entries arrive: they are
    // written together by the next write, not one write each.
    holdWrites = true;
    for (int i = 0; i < 31; ++i)
        log->append("Shortcut", "run " + std::to_string(i), false);
    loop.post([&] { holdWrites = false; });
    loop.runUntilIdle();
    EXPECT_EQ(folderAskedOnMain.load(), 0) << "the main thread never touched the file";
    EXPECT_GE(folderAsked.load(), 1);
    EXPECT_LE(folderAsked.load(), 2);
    ASSERT_EQ(log->value().size(), 31u);
    EXPECT_EQ(log->value().front().message, "run 30");
    EXPECT_EQ(fileEntries(), log->value());
}

TEST_F(ActivityLogTest, WithRetentionOffEveryEntryStaysAndTheFileKeepsUpWithAGrowingLog) {
    loop.advanceBy(15h);
    writeFile({entryAt(today(-24h * 400), "a year ago")});
    retentionDays = 0;
    log->load();
    for (int i = 0; i < 500; ++i) {
        log->append("Shortcut", "run " + std::to_string(i), i % 7 == 0);
        if (i % 50 == 0) loop.runUntilIdle();
    }
    loop.runUntilIdle();
    ASSERT_EQ(log->value().size(), 501u);
    EXPECT_EQ(log->value().back().message, "a year ago");
    EXPECT_EQ(fileEntries(), log->value());

    retentionDays = 1;  // now the year-old entry goes, from memory and file
    log->applyRetention();
    loop.runUntilIdle();
    EXPECT_EQ(log->value().size(), 500u);
    EXPECT_EQ(fileEntries(), log->value());
}

}  // namespace
}  // namespace qivra
