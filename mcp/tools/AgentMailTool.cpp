#include "mcp/tools/AgentMailTool.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <system_error>

#include "mcp/MCPAgentIdentity.h"
#include "mcp/MCPAuditLog.h"
#include "mcp/tools/ToolNames.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/PrivateFolder.h"
#include "platform/text/Utf8.h"

namespace qivra::mcp {

namespace fs = std::filesystem;

namespace {

constexpr const char* lockFileName = ".lock";
constexpr std::string_view extension = ".jsonl";

// Every send of this process, whichever server object it comes from.
std::mutex& mailLock() {
    static std::mutex lock;
    return lock;
}

// Holds an exclusive flock on the folder's lock file for the whole send, so
// other server processes wait their turn; without the file the send goes on
// under the process lock alone.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open((folder / lockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                     0600)) {
        if (fd_.get() >= 0)
            while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
            }
    }

private:
    platform::FileDescriptor fd_;  // closing it releases the lock
};

// Line breaks of readers: LF, VT, FF, CR (and CR LF), NEL, LS, PS.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0, i = 0;
    auto cut = [&](std::size_t end, std::size_t next) {
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = i = next;
    };
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\v' || c == '\f') {
            cut(i, i + 1);
        } else if (c == '\r') {
            cut(i, i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1);
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) == 0x85) {
            cut(i, i + 2);
        } else if (c == 0xE2 && i + 2 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            cut(i, i + 3);
        } else {
            ++i;
        }
    }
    cut(text.size(), text.size());
    return lines;
}

std::optional<AgentMessage> decodeLine(std::string_view line) {
    const auto json = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    return agentMessageFromJson(json);
}

std::int64_t lastMessageID(const std::vector<std::string_view>& lines) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (const auto message = decodeLine(*line)) return message->id;
    return 0;
}

// The text of a channel file; nothing when it cannot be read or is no UTF-8.
std::optional<std::string> channelText(const fs::path& file) {
    auto text = platform::readWholeFile(file);
    if (!text || !platform::isValidUtf8(*text)) return std::nullopt;
    return text;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void to_json(nlohmann::json& json, const AgentMessage& message) {
    json = {{"id", message.id}, {"ts", message.ts}, {"from", message.from}, {"body", message.body}};
}

std::optional<AgentMessage> agentMessageFromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto id = json.find("id");
    const auto ts = json.find("ts");
    const auto from = json.find("from");
    const auto body = json.find("body");
    if (id == json.end() || !id->is_number_integer() || ts == json.end() || !ts->is_string() ||
        from == json.end() || !from->is_string() || body == json.end() || !body->is_string())
        return std::nullopt;
    return AgentMessage{id->get<std::int64_t>(), ts->get<std::string>(), from->get<std::string>(),
                        body->get<std::string>()};
}

std::vector<AgentMessage> readableMessages(std::string_view fileText) {
    std::vector<AgentMessage> messages;
    for (const auto line : splitLines(fileText))
        if (auto message = decodeLine(line)) messages.push_back(std::move(*message));
    return messages;
}

std::string messageLine(const AgentMessage& message) {
    // Strings that are not UTF-8 never get here: arguments are JSON text.
    std::string line = nlohmann::json(message).dump();
    // Inside JSON these characters can only stand in strings, where the
    // escape means the same.
    replaceAll(line, "\xC2\x85", "\\u0085");
    replaceAll(line, "\xE2\x80\xA8", "\\u2028");
    replaceAll(line, "\xE2\x80\xA9", "\\u2029");
    return line;
}

const fs::path& AgentMailTool::channelsDirectory() const {
    std::error_code error;
    if (!fs::is_directory(folder_, error)) platform::createPrivateFolders(folder_);
    return folder_;
}

std::vector<std::string> AgentMailTool::channelFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(channelsDirectory(), error), end; !error && entry != end;
         entry.increment(error)) {
        auto name = entry->path().filename().string();
        if (name.ends_with(extension)) names.push_back(std::move(name));
    }
    return names;
}

ToolResult AgentMailTool::channelList() const {
    std::vector<std::string> channels;
    for (const auto& file : channelFiles())
        channels.push_back(file.substr(0, file.size() - extension.size()));
    std::sort(channels.begin(), channels.end());
    return toolJsonResult({{"channels", channels}, {"hint", "Pass channel to read its messages."}});
}

ToolResult AgentMailTool::sendMessage(const ToolArguments& arguments) {
    const auto channel = stringArgument("channel", arguments);
    if (!channel || !isValidToolName(*channel))
        return toolErrorResult("Required: channel (alphanumeric, dash, underscore; max 64 chars)",
                               "INVALID_ARGS");
    const auto body = stringArgument("body", arguments);
    if (!body || body->empty())
        return toolErrorResult("Required: body (non-empty message text)", "INVALID_ARGS");
    if (body->size() > maximumBodyBytes)
        return toolErrorResult("body too large (max 64 KB)", "INVALID_ARGS");
    // Read before the mail lock: the two locks are never held together.
    const auto from = stringArgument("from", arguments).value_or(identity_.currentName());

    std::lock_guard processLock(mailLock());
    const auto& folder = channelsDirectory();
    const FolderLock folderLock(folder);
    const auto file = folder / (*channel + std::string(extension));
    std::error_code error;
    const bool exists = fs::exists(fs::symlink_status(file, error));
    if (!exists && channelFiles().size() >= maximumChannels)
        return toolErrorResult("Too many channels (max " + std::to_string(maximumChannels) +
                                   "). Reuse an existing channel (read_agent_messages with no "
                                   "channel lists them).",
                               "INVALID_ARGS");
    const auto text = channelText(file);
    auto lines = text ? splitLines(*text) : std::vector<std::string_view>();
    const AgentMessage message{lastMessageID(lines) + 1, utcMilliseconds(clock_.now()), from,
                               *body};
    const auto line = messageLine(message);

    if (!exists || lines.size() >= keptMessages) {
        std::string whole;
        const auto keep = std::min(lines.size(), keptMessages - 1);
        for (auto it = lines.end() - static_cast<std::ptrdiff_t>(keep); it != lines.end(); ++it)
            whole.append(*it).push_back('\n');
        whole.append(line).push_back('\n');
        platform::writeFileAtomically(file, whole, 0600);  // throws to the dispatcher
    } else {
        const platform::FileDescriptor out(
            ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW));
        if (out.get() < 0)
            return toolErrorResult("Failed to open channel file for writing", "TOOL_FAILED");
        const std::string bytes = line + "\n";
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(out.get(), bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw std::system_error(errno, std::generic_category(), file.string());
            written += static_cast<std::size_t>(n);
        }
        ::fchmod(out.get(), 0600);
    }
    return toolTextResult("Sent message #" + std::to_string(message.id) + " to channel '" +
                          *channel + "'");
}

ToolResult AgentMailTool::readMessages(const ToolArguments& arguments) {
    const auto channel = stringArgument("channel", arguments);
    if (!channel || !isValidToolName(*channel)) return channelList();
    const auto since = intArgument("since_id", arguments).value_or(0);
    const auto limit =
        std::clamp<std::int64_t>(intArgument("limit", arguments).value_or(50), 1, 200);
    const auto text = channelText(channelsDirectory() / (*channel + std::string(extension)));
    const auto messages = text ? readableMessages(*text) : std::vector<AgentMessage>();
    std::vector<AgentMessage> selected;
    for (const auto& message : messages)
        if (message.id > since) selected.push_back(message);
    if (selected.size() > static_cast<std::size_t>(limit))
        selected.erase(selected.begin(), selected.end() - limit);
    return toolJsonResult({{"channel", *channel},
                           {"messages", selected},
                           {"count", selected.size()},
                           {"latest_id", messages.empty() ? 0 : messages.back().id}});
}

}  // namespace qivra::mcp
