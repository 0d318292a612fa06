#include "engine/ActivityReportFormat.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "models/json/Coding.h"

namespace qivra {

namespace {

constexpr std::string_view blanks = " \t\r\n";

bool isBlank(std::string_view text) {
    return text.find_first_not_of(blanks) == std::string_view::npos;
}

class Reader {
public:
    void take(const Json& value) {
        try {
            inFileOrder_.push_back(value.get<LogEntry>());
        } catch (const std::exception&) {
            ++content_.skipped;
        }
    }

    // One line of the file on its own: an entry with the array's punctuation
    // around it, or only punctuation.
    void takeLine(std::string_view line) {
        const auto trim = [&] {
            const auto first = line.find_first_not_of(blanks);
            if (first == std::string_view::npos) return line = {}, false;
            line = line.substr(first, line.find_last_not_of(blanks) - first + 1);
            return true;
        };
        if (!trim()) return;
        while (!line.empty() && (line.front() == '[' || line.front() == ','))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ']' || line.back() == ','))
            line.remove_suffix(1);
        if (!trim()) return;
        const Json value = Json::parse(line, nullptr, false);
        if (value.is_discarded() || !value.is_object())
            ++content_.skipped;
        else
            take(value);
    }

    void read(std::string_view bytes) {
        if (isBlank(bytes)) return;
        // The parser takes a NUL for the end: what follows one is read by lines.
        const auto nul = bytes.find('\0');
        const std::string_view head = bytes.substr(0, nul);
        bool array = false;
        try {
            const auto collect = [&](int depth, Json::parse_event_t event, Json& parsed) {
                if (depth == 0 && event == Json::parse_event_t::array_start) array = true;
                if (depth != 1 || !array) return true;
                if (event == Json::parse_event_t::object_end ||
                    event == Json::parse_event_t::array_end ||
                    event == Json::parse_event_t::value) {
                    take(parsed);
                    return false;  // decoded: not kept in the document as well
                }
                return true;
            };
            // Every element was taken and dropped: the document is an empty shell.
            [[maybe_unused]] const Json shell = Json::parse(head, collect);
            if (!array) {
                content_.damaged = true;
                ++content_.skipped;
            }
            if (nul != std::string_view::npos) readLines(bytes, nul);
        } catch (const Json::parse_error& error) {
            // Every line from the one the damage is on reads on its own. The
            // parser stops at a character (a line's end when a line was torn)
            // or past the last one.
            const std::size_t stop = std::clamp<std::size_t>(error.byte, 1, head.size() + 1) - 1;
            const std::size_t before =
                stop == 0 ? std::string_view::npos : bytes.rfind('\n', stop - 1);
            readLines(bytes, before == std::string_view::npos ? 0 : before + 1);
        } catch (const Json::exception&) {
            // Damage the parser cannot place (a number out of range): every
            // line reads on its own.
            inFileOrder_.clear();
            content_.skipped = 0;
            readLines(bytes, 0);
        }
    }

    void readLines(std::string_view bytes, std::size_t start) {
        content_.damaged = true;
        while (start < bytes.size()) {
            const auto end = std::min(bytes.find('\n', start), bytes.size());
            takeLine(bytes.substr(start, end - start));
            start = end + 1;
        }
    }

    ActivityReportContent finish() && {
        // Appended files run oldest first; a file of earlier versions runs newest first.
        content_.newestFirst =
            inFileOrder_.size() > 1 && inFileOrder_.front().date > inFileOrder_.back().date;
        if (content_.newestFirst)
            content_.entries.assign(std::make_move_iterator(inFileOrder_.begin()),
                                    std::make_move_iterator(inFileOrder_.end()));
        else
            content_.entries.assign(std::make_move_iterator(inFileOrder_.rbegin()),
                                    std::make_move_iterator(inFileOrder_.rend()));
        return std::move(content_);
    }

private:
    std::vector<LogEntry> inFileOrder_;
    ActivityReportContent content_;
};

}  // namespace

ActivityReportContent readActivityReport(std::string_view bytes) {
    Reader reader;
    reader.read(bytes);
    return std::move(reader).finish();
}

std::string encodedLine(const LogEntry& entry) {
    // Invalid UTF-8 from a command's output is replaced, not a reason to
    // lose the whole log.
    return nlohmann::ordered_json(entry).dump(-1, ' ', false,
                                              nlohmann::ordered_json::error_handler_t::replace);
}

std::string fileOfLines(const std::vector<std::string>& lines) {
    return "[" + appendedBytes({1, true}, lines);
}

std::optional<AppendPoint> appendPoint(std::string_view tail) {
    const auto bracket = tail.find_last_not_of(blanks);
    if (bracket == std::string_view::npos || tail[bracket] != ']' || bracket == 0)
        return std::nullopt;
    const auto last = tail.find_last_not_of(blanks, bracket - 1);
    if (last == std::string_view::npos) return std::nullopt;
    return AppendPoint{last + 1, tail[last] == '['};
}

std::string appendedBytes(const AppendPoint& point, const std::vector<std::string>& lines) {
    std::size_t size = 4;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    bool first = point.empty;
    for (const auto& line : lines) {
        bytes += std::exchange(first, false) ? "\n" : ",\n";
        bytes += line;
    }
    bytes += "\n]\n";
    return bytes;
}

}  // namespace qivra
