#pragma once

#include <string>

#include "mcp/LineWriter.h"

namespace qivra::mcp {

// The only writer of the protocol descriptor (standard output). Messages are
// written whole, one per line, in the order writeLine was called, from any
// thread, and no caller waits for the client to read. A message the
// descriptor refuses is dropped; later ones are still tried.
class MCPOutputWriter {
public:
    explicit MCPOutputWriter(int fd);

    // Sends one complete message (JSON without a line break) and returns.
    void writeLine(std::string message);
    // Returns once everything sent so far has been written (or dropped).
    void drain();

private:
    LineWriter writer_;
};

}  // namespace qivra::mcp
