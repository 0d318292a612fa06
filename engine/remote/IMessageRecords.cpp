#include "engine/remote/IMessageRecords.h"

namespace qivra::imessage {

std::string readScript() {
    return "tell application \"Messages\"\n"
           "  set output to \"\"\n"
           "  repeat with aChat in chats\n"
           "    try\n"
           "      set lastMessage to last item of messages of aChat\n"
           "      if is read of lastMessage is false then\n"
           "        set messageText to text of lastMessage\n"
           "        set AppleScript's text item delimiters to {return, linefeed}\n"
           "        set textParts to text items of messageText\n"
           "        set AppleScript's text item delimiters to \" \"\n"
           "        set messageText to textParts as text\n"
           "        set AppleScript's text item delimiters to \"\"\n"
           "        set output to output & (id of lastMessage) & tab & (id of handle of "
           "lastMessage as text) & tab & messageText & linefeed\n"
           "      end if\n"
           "    end try\n"
           "  end repeat\n"
           "  return output\n"
           "end tell";
}

std::string escapedForScript(std::string_view text) {
    std::string doubled;
    for (const char c : text) {
        doubled += c;
        if (c == '\\') doubled += '\\';
    }
    std::string out;
    for (const char c : doubled) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out;
}

std::string sendScript(std::string_view recipient, std::string_view text) {
    return "tell application \"Messages\"\n"
           "  set targetService to 1st service whose service type = iMessage\n"
           "  set targetBuddy to buddy \"" +
           escapedForScript(recipient) +
           "\" of targetService\n"
           "  send \"" +
           escapedForScript(text) +
           "\" to targetBuddy\n"
           "end tell";
}

std::vector<Record> parseRecords(std::string_view output) {
    std::vector<Record> records;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        const std::string_view line = output.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find('\t');
        if (first == std::string_view::npos) continue;
        const std::size_t second = line.find('\t', first + 1);
        if (second == std::string_view::npos) continue;
        records.push_back({std::string(line.substr(0, first)),
                           std::string(line.substr(first + 1, second - first - 1)),
                           std::string(line.substr(second + 1))});
    }
    return records;
}

bool HandledIds::insert(const std::string& id) {
    if (!ids_.insert(id).second) return false;
    arrival_.push_back(id);
    if (ids_.size() > limit) {
        while (ids_.size() > keep) {
            ids_.erase(arrival_.front());
            arrival_.pop_front();
        }
    }
    return true;
}

}  // namespace qivra::imessage
