#pragma once

#include <string>

#include "mcp/TaskQueue.h"

namespace qivra::mcp {

// The only writer of the protocol descriptor (standard output). Messages are
// written whole, one per line, in the order writeLine was called, from any
// thread. A message the descriptor refuses is dropped; later ones are still
// tried.
class MCPOutputWriter {
public:
    explicit MCPOutputWriter(int fd);

    // Queues one complete message (JSON without a line break) and returns.
    void writeLine(std::string message);
    // Returns once everything queued so far has been written (or dropped).
    void drain();

    int fd() const { return fd_; }

private:
    const int fd_;
    TaskQueue queue_;
};

}  // namespace qivra::mcp
