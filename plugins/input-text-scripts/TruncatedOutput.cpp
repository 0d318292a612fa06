#include "plugins/input-text-scripts/TruncatedOutput.h"

#include "platform/text/Graphemes.h"

namespace qivra::plugins {

std::string truncatedOutput(std::string_view text, std::size_t limit) {
    if (!platform::hasMoreGraphemesThan(text, limit)) return std::string(text);
    return platform::graphemePrefix(text, limit) + "… (" +
           std::to_string(platform::graphemeCount(text)) + " characters)";
}

std::string cutWithDots(std::string_view text, std::size_t limit) {
    if (!platform::hasMoreGraphemesThan(text, limit)) return std::string(text);
    return platform::graphemePrefix(text, limit) + "...";
}

}  // namespace qivra::plugins
