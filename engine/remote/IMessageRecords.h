#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "models/channels/ChannelMessage.h"

namespace qivra::imessage {

// The script that lists the last message of every chat while it is unread:
// one record per line, "<id>\t<sender handle>\t<text>", line breaks inside
// a text written as spaces. It marks nothing as read.
std::string readScript();
// The script that sends `text` to `recipient`; both reach it only as
// escaped string literals.
std::string sendScript(std::string_view recipient, std::string_view text);
// A string literal's body: backslashes doubled, then double quotes escaped.
std::string escapedForScript(std::string_view text);

struct Record {
    std::string id;
    std::string sender;
    std::string text;  // the remaining fields, tabs restored
};
// The read script's output: lines with fewer than three fields are skipped.
std::vector<Record> parseRecords(std::string_view output);

// The message ids already handled, newest kept: above `limit` ids the oldest
// go until `keep` remain, so a recent message never runs twice.
class HandledIds {
public:
    static constexpr std::size_t limit = 5000;
    static constexpr std::size_t keep = 2500;

    // False when `id` was handled before; otherwise remembers it.
    bool insert(const std::string& id);
    bool contains(const std::string& id) const { return ids_.contains(id); }
    std::size_t size() const { return ids_.size(); }

private:
    std::unordered_set<std::string> ids_;
    std::deque<std::string> arrival_;
};

}  // namespace qivra::imessage
