#include "engine/ActivityLog.h"

#include "engine/ActivityReportFormat.h"
#include "engine/ReportRetention.h"
#include "models/json/Coding.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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

template <class Entries>
std::vector<std::string> messagesOf(const Entries& entries) {
    std::vector<std::string> messages;
    for (const auto& entry : entries)
        messages.push_back(entry.message);
    return messages;
}

// The entries the retention rule keeps of `entries`, in their order.
std::vector<LogEntry> kept(const std::vector<LogEntry>& entries, int days, TimePoint now) {
    LogEntries list(entries.begin(), entries.end());
    eraseBefore(list, retentionThreshold(days, now));
    return {list.begin(), list.end()};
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

std::string reportLine(int second, const std::string& message) {
    return nlohmann::ordered_json(LogEntry{platform::Uuid::random(),
                                           platform::TimePoint(978307200s + second * 1s),
                                           "Shortcut", message, false})
        .dump();
}

TEST(ActivityReportFormatTest, ReadsEveryEntryItCanWhateverTheDamage) {
    const std::string a = reportLine(1, "a"), b = reportLine(2, "b"), c = reportLine(3, "c");
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> newestFirst;
        std::size_t skipped;
        bool damaged;
    } cases[] = {
        {"empty file", "", {}, 0, false},
        {"empty array", "[\n]\n", {}, 0, false},
        {"appended, oldest first",
         "[\n" + a + ",\n" + b + ",\n" + c + "\n]\n",
         {"c", "b", "a"},
         0,
         false},
        {"earlier versions: newest first on one line",
         "[" + c + "," + b + "," + a + "]",
         {"c", "b", "a"},
         0,
         false},
        {"a bad entry among good ones",
         "[\n" + a + ",\n{\"id\":\"x\"},\n" + c + "\n]\n",
         {"c", "a"},
         1,
         false},
        {"a number and an array among entries",
         "[\n" + a + ",\n5,\n[1],\n" + c + "\n]\n",
         {"c", "a"},
         2,
         false},
        {"cut in the middle of the last entry",
         "[\n" + a + ",\n" + b + ",\n" + c.substr(0, 20),
         {"b", "a"},
         1,
         true},
        {"cut before the closing bracket", "[\n" + a + ",\n" + b + ",\n", {"b", "a"}, 0, true},
        {"garbage line in the middle",
         "[\n" + a + ",\n#!garbage\n" + b + ",\n" + c + "\n]\n",
         {"c", "b", "a"},
         1,
         true},
        {"a torn line then more appended",
         "[\n" + a + ",\n" + b.substr(0, 30) + "\n" + c + "\n]\n",
         {"c", "a"},
         1,
         true},
        {"one line cut short (earlier versions)",
         "[" + c + "," + b + "," + a.substr(0, 9),
         {"c", "b"},
         1,
         true},
        {"a number out of range",
         "[\n" + a + ",\n{\"id\":2E621},\n" + c + "\n]\n",
         {"c", "a"},
         1,
         true},
        {"a NUL after the array",
         "[\n" + a + "\n]" + std::string(1, '\0') + "x\n" + c + "\n",
         {"c", "a"},
         1,
         true},
        {"not an array", "{\"a\":1}", {}, 1, true},
        {"garbage", "\x01\x02 not json", {}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = readActivityReport(c.bytes);
        std::vector<std::string> messages;
        for (const auto& entry : content.entries)
            messages.push_back(entry.message);
        EXPECT_EQ(messages, c.newestFirst);
        EXPECT_EQ(content.skipped, c.skipped);
        EXPECT_EQ(content.damaged, c.damaged);
    }
}

TEST(ActivityReportFormatTest, TellsTheEarlierVersionsOrderFromTheAppendedOne) {
    const std::string older = reportLine(1, "older"), newer = reportLine(2, "newer");
    EXPECT_TRUE(readActivityReport("[" + newer + "," + older + "]").newestFirst);
    EXPECT_FALSE(readActivityReport("[\n" + older + ",\n" + newer + "\n]\n").newestFirst);
    EXPECT_FALSE(readActivityReport("[\n" + older + "\n]\n").newestFirst);
}

// Runs work at once on the calling thread: a hundred thousand runs need not
// start a hundred thousand worker threads to show what each one writes.
class InlineWorkers final : public platform::BackgroundQueue {
public:
    void async(platform::Task task) override { task(); }
};

class ActivityLogTest : public ::testing::Test {
protected:
    ActivityLogTest() {
        std::ofstream(root / "not-a-folder") << "a file where the folder should be";
        makeLog();
    }

    void makeLog(platform::BackgroundQueue* workers = nullptr) {
        log.reset();
        log = std::make_unique<ActivityLog>(
            ActivityLog::Dependencies{
                loop, workers ? *workers : loop, loop, [this] { return folder(); },
                [this] { return retentionDays; },
                [this](const std::string& failure) { failures.push_back(failure); }},
            willChange);
    }
    // The data folder; counts how often the writer asks for it, and on which thread.
    fs::path folder() {
        ++folderAsked;
        if (loop.isMainThread()) ++folderAskedOnMain;
        while (holdWrites && !loop.isMainThread())
            std::this_thread::yield();
        return writable ? root / "Qivra2" : root / "not-a-folder" / "Qivra2";
    }
    fs::path file() const { return root / "Qivra2" / "ActivityReport.json"; }
    // A file as earlier versions wrote it: newest first (here pretty-printed).
    void writeFile(const std::vector<LogEntry>& entries) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& entry : entries)
            list.push_back(entry);
        writeBytes(list.dump(2));
    }
    void writeBytes(const std::string& bytes) {
        fs::create_directories(file().parent_path());
        std::ofstream(file()) << bytes;
    }
    // The file as the log reads it; it must stay one JSON array.
    ActivityReportContent fileContent() const {
        const auto bytes = readWholeFile(file());
        EXPECT_TRUE(bytes && Json::accept(*bytes)) << "a JSON array at every moment";
        return readActivityReport(bytes.value_or(""));
    }
    LogEntries fileEntries() const { return fileContent().entries; }
    std::uintmax_t fileSize() const { return fs::file_size(file()); }
    ino_t fileInode() const {
        struct stat status {};
        ::stat(file().c_str(), &status);
        return status.st_ino;
    }
    void loadNow() {
        log->load();
        loop.runUntilIdle();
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
    std::atomic<bool> writable = true;     // else the folder lies under a file: every write fails
    std::vector<std::string> failures;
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
    // One compact entry a line, oldest first, so the next is appended before the bracket.
    const auto bytes = *readWholeFile(file());
    EXPECT_EQ(bytes.substr(0, 2), "[\n");
    EXPECT_LT(bytes.find("Started"), bytes.find("Failed: no text"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\n]\n");
    EXPECT_EQ(announcements, 4) << "insertion and retention each announce";
    EXPECT_TRUE(failures.empty());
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
        EXPECT_EQ(messagesOf(kept(entries, c.days, loop.now())), c.kept) << c.days;
}

TEST_F(ActivityLogTest, RetentionAtExactlyMidnightKeepsOneMoreDay) {
    const std::vector<LogEntry> entries{entryAt(today(-1h), "yesterday 23:00")};
    EXPECT_EQ(kept(entries, 1, loop.now()).size(), 1u);
    EXPECT_EQ(kept(entries, 1, loop.now() + 1ms).size(), 0u);
}

TEST_F(ActivityLogTest, OneBadEntryAmongAThousandIsSkippedCountedAndKeptInTheFile) {
    std::string bytes = "[\n";
    for (int i = 0; i < 1000; ++i) {
        std::string line =
            nlohmann::ordered_json(entryAt(today(1h) + i * 1s, "run " + std::to_string(i))).dump();
        if (i == 500) line.replace(line.find("\"isError\""), 9, "\"isErrorX\"");  // no isError
        bytes += line + (i < 999 ? ",\n" : "\n]\n");
    }
    writeBytes(bytes);
    const auto inode = fileInode();
    loop.advanceBy(2h);
    loadNow();
    ASSERT_EQ(log->value().size(), 999u);
    EXPECT_EQ(log->value().front().message, "run 999");
    EXPECT_EQ(log->value().back().message, "run 0");
    EXPECT_EQ(log->unreadableEntries(), 1u);
    EXPECT_EQ(readWholeFile(file()), bytes) << "loading writes nothing";

    log->append("Shortcut", "the next run", false);
    loop.runUntilIdle();
    const auto content = fileContent();
    EXPECT_EQ(content.entries.size(), 1000u);
    EXPECT_EQ(content.entries.front().message, "the next run");
    EXPECT_EQ(content.skipped, 1u) << "the bad entry is still there";
    EXPECT_EQ(fileInode(), inode) << "appended, not replaced";
    EXPECT_EQ(readWholeFile(file())->substr(0, bytes.size() - 3),
              bytes.substr(0, bytes.size() - 3));
    EXPECT_FALSE(log->keptAside());
}

TEST_F(ActivityLogTest, ARewriteThatWouldLoseUnreadableEntriesKeepsTheFileAsideFirst) {
    loop.advanceBy(15h);
    const std::vector<LogEntry> entries{entryAt(today(9h), "today"), entryAt(today(-30h), "old")};
    // A damaged tail, as a crash in the middle of an earlier write might leave.
    const struct {
        std::string name;
        std::string bytes;
        int days;
        std::vector<std::string> shown;
    } cases[] = {
        {"cut in the middle of an entry",
         "[\n" + nlohmann::ordered_json(entries[1]).dump() + ",\n" +
             nlohmann::ordered_json(entries[0]).dump() + ",\n{\"id\":\"E6",
         0,
         {"today", "old"}},
        {"pruned while it holds a bad entry",
         "[\n" + nlohmann::ordered_json(entries[1]).dump() + ",\n{\"id\":1},\n" +
             nlohmann::ordered_json(entries[0]).dump() + "\n]\n",
         1,
         {"today"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "Qivra2");
        writeBytes(c.bytes);
        retentionDays = c.days;
        makeLog();
        loadNow();
        EXPECT_EQ(messagesOf(log->value()), c.shown);
        log->append("Shortcut", "next", false);
        loop.runUntilIdle();

        ASSERT_TRUE(log->keptAside());
        EXPECT_EQ(readWholeFile(*log->keptAside()), c.bytes) << "the old file, whole";
        EXPECT_EQ(log->keptAside()->parent_path(), file().parent_path());
        auto expected = c.shown;
        expected.insert(expected.begin(), "next");
        EXPECT_EQ(messagesOf(fileEntries()), expected);
        EXPECT_EQ(fileContent().skipped, 0u);
    }
}

TEST_F(ActivityLogTest, LoadingRewritesTheFileOnlyWhenRetentionRemovedEntries) {
    loop.advanceBy(15h);
    writeFile({entryAt(today(9h), "today"), entryAt(today(-30h), "old")});
    const auto pretty = readWholeFile(file());

    retentionDays = 0;
    loadNow();
    EXPECT_EQ(messagesOf(log->value()), (std::vector<std::string>{"today", "old"}));
    EXPECT_EQ(readWholeFile(file()), pretty) << "nothing pruned, nothing written";

    retentionDays = 1;
    makeLog();
    loadNow();
    EXPECT_EQ(messagesOf(log->value()), std::vector<std::string>{"today"});
    EXPECT_EQ(messagesOf(fileEntries()), std::vector<std::string>{"today"});
    EXPECT_FALSE(log->keptAside()) << "only what the setting removes went";
}

TEST_F(ActivityLogTest, ApplyRetentionWritesOnlyWhenItRemovesEntries) {
    loop.advanceBy(15h);
    writeFile({entryAt(today(9h), "today"), entryAt(today(-30h), "old")});
    retentionDays = 3;
    loadNow();
    const auto before = readWholeFile(file());

    retentionDays = 5;  // keeping more days changes nothing
    log->applyRetention();
    loop.runUntilIdle();
    EXPECT_EQ(readWholeFile(file()), before);

    retentionDays = 1;  // from a worker: queued for the main thread
    std::thread([&] { log->applyRetention(); }).join();
    EXPECT_EQ(log->value().size(), 2u);
    loop.runUntilIdle();
    EXPECT_EQ(messagesOf(log->value()), std::vector<std::string>{"today"});
    EXPECT_EQ(messagesOf(fileEntries()), std::vector<std::string>{"today"});
}

TEST_F(ActivityLogTest, TheFileIsReadAndWrittenOffTheMainThreadAndABurstIsWrittenTwice) {
    writeFile({entryAt(today(-2h), "before")});
    log->load();
    EXPECT_TRUE(log->value().empty()) << "loading happens on a worker";
    log->append("Engine", "Started", false);  // added while the file is read
    loop.runUntilIdle();
    EXPECT_EQ(messagesOf(log->value()), (std::vector<std::string>{"Started", "before"}));
    EXPECT_EQ(folderAskedOnMain.load(), 0) << "the main thread never touched the file";
    folderAsked = 0;
    // The first write is held up while thirty more entries arrive: they are
    // written together by the next write, not one write each.
    holdWrites = true;
    for (int i = 0; i < 31; ++i)
        log->append("Shortcut", "run " + std::to_string(i), false);
    loop.post([&] { holdWrites = false; });
    loop.runUntilIdle();
    EXPECT_EQ(folderAskedOnMain.load(), 0);
    EXPECT_GE(folderAsked.load(), 1);
    EXPECT_LE(folderAsked.load(), 2);
    ASSERT_EQ(log->value().size(), 33u);
    EXPECT_EQ(log->value().front().message, "run 30");
    EXPECT_EQ(fileEntries(), log->value());
}

TEST_F(ActivityLogTest, WithRetentionOffEveryEntryStaysAndTheFileKeepsUpWithAGrowingLog) {
    loop.advanceBy(15h);
    writeFile({entryAt(today(-24h * 400), "a year ago")});
    retentionDays = 0;
    loadNow();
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

TEST_F(ActivityLogTest, RunsOnATimerPastTheCapAppendFlatAndStayCapped) {
    // A full log from before, then a run every ten seconds until the file is
    // more than a tenth over the cap.
    {
        std::string bytes = "[\n";
        for (std::size_t i = 0; i < ActivityLog::maxEntries; ++i)
            bytes += nlohmann::ordered_json(entryAt(today(-24h * 30) + i * 1s, "old")).dump() +
                     (i + 1 < ActivityLog::maxEntries ? ",\n" : "\n]\n");
        writeBytes(bytes);
    }
    InlineWorkers inlineWorkers;
    makeLog(&inlineWorkers);
    loadNow();
    ASSERT_EQ(log->value().size(), ActivityLog::maxEntries);

    constexpr int runs = ActivityLog::maxEntries / 10 + 2'000;
    int done = 0;
    int rewrites = 0;
    std::uintmax_t largestAppend = 0;
    std::size_t largestLog = 0;
    auto lastSize = fileSize();
    auto lastInode = fileInode();
    std::function<void()> tick = [&] {
        log->append("Timer", "Ran every 10 s", false, [&] {
            const auto size = fileSize();
            const auto inode = fileInode();
            if (inode != lastInode)
                ++rewrites;
            else
                largestAppend = std::max(largestAppend, size - lastSize);
            lastSize = size;
            lastInode = inode;
            largestLog = std::max(largestLog, log->value().size());
            if (++done < runs) loop.postAfter(10s, tick);
        });
    };
    loop.post(tick);
    ASSERT_TRUE(loop.runUntil([&] { return done == runs; }, 10s * (runs + 1)));

    EXPECT_LE(largestAppend, 200u) << "each run adds its own line, whatever the file holds";
    EXPECT_EQ(rewrites, 1) << "112,000 entries are more than a tenth over the cap, once";
    EXPECT_EQ(largestLog, ActivityLog::maxEntries);
    EXPECT_EQ(log->value().size(), ActivityLog::maxEntries);
    const auto content = fileContent();
    EXPECT_GE(content.entries.size(), ActivityLog::maxEntries);
    EXPECT_LE(content.entries.size(), ActivityLog::maxEntries * 11 / 10);
    EXPECT_TRUE(std::equal(log->value().begin(), log->value().end(), content.entries.begin()))
        << "memory holds the newest hundred thousand of the file";
    EXPECT_TRUE(failures.empty());
    log.reset();  // before the workers it was given
}

TEST_F(ActivityLogTest, AFailedWriteIsToldOnceAndItsEntriesAreWrittenWhenWritesWorkAgain) {
    loadNow();
    log->append("Engine", "Started", false);
    loop.runUntilIdle();
    writable = false;
    log->append("Shortcut", "first while failing", false);
    loop.runUntilIdle();
    log->append("Shortcut", "second while failing", false);
    loop.runUntilIdle();
    loop.advanceBy(ActivityLog::retryDelay * 3);
    ASSERT_EQ(failures.size(), 1u) << "one cause, told once";
    EXPECT_NE(failures.front().find("not-a-folder"), std::string::npos) << failures.front();
    EXPECT_EQ(messagesOf(fileEntries()), std::vector<std::string>{"Started"});
    EXPECT_EQ(log->value().size(), 3u) << "memory keeps them";

    writable = true;  // retried without a new entry
    loop.advanceBy(ActivityLog::retryDelay);
    EXPECT_EQ(messagesOf(fileEntries()),
              (std::vector<std::string>{"second while failing", "first while failing", "Started"}));
    EXPECT_EQ(failures.size(), 1u);

    writable = false;  // failing again after a success is told again
    log->append("Shortcut", "third", false);
    loop.runUntilIdle();
    EXPECT_EQ(failures.size(), 2u);
}

}  // namespace
}  // namespace qivra
