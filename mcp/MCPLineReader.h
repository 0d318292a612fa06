#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qivra::mcp {

// Splits the bytes of standard input into protocol lines. Each complete line
// that is valid UTF-8 and not blank reaches `onLine` trimmed of white space
// at both ends (so CRLF endings work). A line that grows past the cap before
// its newline arrives is dropped: `onOverlongLine` is told once, and the rest
// of it, up to its newline, is skipped.
class MCPLineReader {
public:
    static constexpr std::size_t maximumLineBytes = 16 * 1024 * 1024;
    // The size of one read from the descriptor.
    static constexpr std::size_t readSize = 64 * 1024;

    MCPLineReader(std::function<void(std::string_view line)> onLine,
                  std::function<void()> onOverlongLine, std::size_t lineCap = maximumLineBytes);

    // Takes the bytes of one read.
    void consume(std::string_view bytes);

    std::size_t pendingBytes() const { return pending_.size(); }
    bool discarding() const { return discarding_; }

private:
    void deliver(std::string_view line);

    const std::function<void(std::string_view)> onLine_;
    const std::function<void()> onOverlongLine_;
    const std::size_t lineCap_;
    std::string pending_;  // the start of a line whose newline has not come
    bool discarding_ = false;
};

}  // namespace qivra::mcp
