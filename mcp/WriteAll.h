#pragma once

#include <string_view>

namespace qivra::mcp {

// Writes every byte to `fd`, continuing after partial writes and retrying at
// once on EINTR and EAGAIN. Returns false, abandoning the rest, on any other
// error (a closed pipe among them: the process ignores SIGPIPE).
bool writeAll(int fd, std::string_view bytes);

}  // namespace qivra::mcp
