#include "mcp/MCPOutputWriter.h"

namespace qivra::mcp {

MCPOutputWriter::MCPOutputWriter(int fd) : writer_("qivra.mcp.stdout", fd) {}

void MCPOutputWriter::writeLine(std::string message) {
    message.push_back('\n');
    writer_.write(std::move(message));
}

void MCPOutputWriter::drain() {
    writer_.drain();
}

}  // namespace qivra::mcp
