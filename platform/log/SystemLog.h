#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qivra::platform {

// How much a system-log line matters, as syslog ranks it.
enum class LogPriority { Error, Warning, Notice, Info };

// Where system-log lines go. A program's main chooses one (the journal on
// Linux); until then lines go to standard error. Lines are plain text, never
// a format string. Called from any thread, one line at a time.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogPriority priority, std::string_view line) = 0;
};

// Writes each line to standard error, without its priority.
class StandardErrorLogSink : public LogSink {
public:
    void write(LogPriority priority, std::string_view line) override;
};

// Sends every later system-log line to `sink`, which lives to the process's end.
void useSystemLogSink(std::unique_ptr<LogSink> sink);

// The system log: the storage code's diagnostics ("[DataPersistence] ...")
// and failures worth a look outside the product; most are warnings.
// Callable from any thread.
void systemLog(std::string_view line, LogPriority priority = LogPriority::Warning);

// Keeps every system-log line in memory instead of writing it, while it
// lives, so tests can read the lines back. Not nestable.
class SystemLogCapture {
public:
    struct Line {
        LogPriority priority;
        std::string text;
    };

    SystemLogCapture();
    ~SystemLogCapture();
    SystemLogCapture(const SystemLogCapture&) = delete;
    SystemLogCapture& operator=(const SystemLogCapture&) = delete;

    std::vector<std::string> lines() const;
    // The captured lines with their priorities.
    std::vector<Line> entries() const;
    // How many captured lines contain `text`.
    std::size_t count(std::string_view text) const;
};

}  // namespace qivra::platform
