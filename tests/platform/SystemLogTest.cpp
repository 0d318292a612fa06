#include "platform/log/SystemLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qivra::platform {
namespace {

// The lines a sink was given, kept by the test after the sink is handed over.
struct Written {
    std::vector<std::pair<LogPriority, std::string>> lines;
};

class RecordingSink : public LogSink {
public:
    explicit RecordingSink(Written& written) : written_(written) {}
    void write(LogPriority priority, std::string_view line) override {
        written_.lines.emplace_back(priority, std::string(line));
    }

private:
    Written& written_;
};

TEST(SystemLogTest, LinesGoToTheChosenSinkWithTheirPriority) {
    Written written;
    useSystemLogSink(std::make_unique<RecordingSink>(written));
    systemLog("[DataPersistence] Could not save");
    systemLog("Moved the files of an earlier build", LogPriority::Notice);
    systemLog("%s%n is text, not a format", LogPriority::Error);
    useSystemLogSink(std::make_unique<StandardErrorLogSink>());
    systemLog("after the sink was replaced");

    EXPECT_EQ(written.lines, (std::vector<std::pair<LogPriority, std::string>>{
                                 {LogPriority::Warning, "[DataPersistence] Could not save"},
                                 {LogPriority::Notice, "Moved the files of an earlier build"},
                                 {LogPriority::Error, "%s%n is text, not a format"}}));
}

}  // namespace
}  // namespace qivra::platform
