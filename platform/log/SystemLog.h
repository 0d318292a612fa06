#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qivra::platform {

// The system log: the storage code's diagnostics ("[DataPersistence] ...")
// and failures worth a look outside the product. On Linux a line goes to
// standard error, which the desktop session hands on to the journal. Lines
// are written as plain text, never as a format string. Callable from any
// thread.
void systemLog(std::string_view line);

// Keeps every system-log line in memory instead of writing it, while it
// lives, so tests can read the lines back. Not nestable.
class SystemLogCapture {
public:
    SystemLogCapture();
    ~SystemLogCapture();
    SystemLogCapture(const SystemLogCapture&) = delete;
    SystemLogCapture& operator=(const SystemLogCapture&) = delete;

    std::vector<std::string> lines() const;
    // How many captured lines contain `text`.
    std::size_t count(std::string_view text) const;
};

}  // namespace qivra::platform
