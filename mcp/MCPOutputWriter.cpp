#include "mcp/MCPOutputWriter.h"

#include "mcp/WriteAll.h"

namespace qivra::mcp {

MCPOutputWriter::MCPOutputWriter(int fd) : fd_(fd), queue_("qivra.mcp.stdout", 1) {}

void MCPOutputWriter::writeLine(std::string message) {
    message.push_back('\n');
    queue_.async([this, message = std::move(message)] { writeAll(fd_, message); });
}

void MCPOutputWriter::drain() {
    queue_.sync();
}

}  // namespace qivra::mcp
