#include "mcp/MCPLineReader.h"

#include "mcp/Utf8Text.h"
#include "platform/text/Utf8.h"

namespace qivra::mcp {

MCPLineReader::MCPLineReader(std::function<void(std::string_view)> onLine,
                             std::function<void()> onOverlongLine, std::size_t lineCap)
    : onLine_(std::move(onLine)), onOverlongLine_(std::move(onOverlongLine)), lineCap_(lineCap) {}

void MCPLineReader::consume(std::string_view bytes) {
    std::size_t newline = bytes.find('\n');
    if (newline == std::string_view::npos) {
        if (discarding_) return;
        pending_.append(bytes);
        // Only a read without a newline can leave a line over the cap.
        if (pending_.size() > lineCap_) {
            pending_.clear();
            pending_.shrink_to_fit();
            discarding_ = true;
            onOverlongLine_();
        }
        return;
    }
    // The first newline ends the pending line, or the skipped rest of a
    // dropped one.
    if (discarding_) {
        discarding_ = false;
    } else if (pending_.empty()) {
        deliver(bytes.substr(0, newline));
    } else {
        pending_.append(bytes.substr(0, newline));
        deliver(pending_);
    }
    pending_.clear();
    bytes.remove_prefix(newline + 1);
    // Further lines of this read are taken straight from it.
    while ((newline = bytes.find('\n')) != std::string_view::npos) {
        deliver(bytes.substr(0, newline));
        bytes.remove_prefix(newline + 1);
    }
    pending_.assign(bytes);
    // Give back the room of an unusually long line once it is done.
    if (pending_.capacity() > 16 * readSize) pending_.shrink_to_fit();
}

void MCPLineReader::deliver(std::string_view line) {
    if (!platform::isValidUtf8(line)) return;
    line = trimWhitespace(line);
    if (!line.empty()) onLine_(line);
}

}  // namespace qivra::mcp
