#include "platform/script/FinderScripts.h"

#include <charconv>
#include <string_view>

#include "platform/script/ScriptStrings.h"

namespace qivra::platform {

namespace {

constexpr std::string_view literalHead = "POSIX file \"";
constexpr std::string_view literalTail = "\" as alias";
constexpr std::string_view boundsHead = "set bounds of front Finder window to {";
constexpr std::string_view viewHead = "set current view of front Finder window to ";
constexpr const char* viewNames[] = {"icon view", "list view", "column view"};

// Reads the script from the front: each part the builder may have written
// is taken off when it is there.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}
    bool take(std::string_view part) {
        if (!rest_.starts_with(part)) return false;
        rest_.remove_prefix(part.size());
        return true;
    }
    // A folder literal through its closing "\" as alias\n".
    std::optional<std::string> folder() {
        if (!take(literalHead)) return std::nullopt;
        std::size_t at = 0;
        while (at < rest_.size() && rest_[at] != '"')
            at += rest_[at] == '\\' ? 2 : 1;
        if (at >= rest_.size()) return std::nullopt;
        auto text = scriptStringUnescaped(rest_.substr(0, at));
        rest_.remove_prefix(at);
        if (!take(literalTail) || !take("\n")) return std::nullopt;
        return text;
    }
    // The rest of the line, without its line break.
    std::optional<std::string_view> line() {
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view text = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return text;
    }
    bool startsWith(std::string_view part) const { return rest_.starts_with(part); }
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

std::optional<FinderBounds> boundsOf(std::string_view line) {
    if (!line.starts_with(boundsHead) || !line.ends_with("}")) return std::nullopt;
    std::string_view rest = line.substr(boundsHead.size(), line.size() - boundsHead.size() - 1);
    std::int64_t edges[4] = {};
    for (int index = 0; index < 4; ++index) {
        if (index > 0) {
            if (!rest.starts_with(", ")) return std::nullopt;
            rest.remove_prefix(2);
        }
        const auto [end, error] =
            std::from_chars(rest.data(), rest.data() + rest.size(), edges[index]);
        if (error != std::errc()) return std::nullopt;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    }
    if (!rest.empty()) return std::nullopt;
    return FinderBounds{edges[0], edges[1], edges[2], edges[3]};
}

}  // namespace

bool FinderWindowRequest::plain() const {
    return !closeAll && !newWindow && (viewType < 0 || viewType > 2) && !bounds;
}

std::string finderWindowScript(const FinderWindowRequest& request) {
    const std::string folder =
        std::string(literalHead) + scriptStringEscaped(request.folder) + std::string(literalTail);
    std::string script = "tell application \"Finder\"\nactivate\n";
    if (request.closeAll) script += "close every Finder window\n";
    if (request.newWindow) {
        script += "set w to make new Finder window\nset target of w to " + folder + "\n";
    } else {
        script +=
            "if (count of Finder windows) is 0 then\nset w to make new Finder window\n"
            "set target of w to " +
            folder + "\nelse\nset target of front Finder window to " + folder + "\nend if\n";
    }
    if (request.viewType >= 0 && request.viewType <= 2)
        script += std::string(viewHead) + viewNames[request.viewType] + "\n";
    if (request.bounds) {
        const FinderBounds& b = *request.bounds;
        script += std::string(boundsHead) + std::to_string(b.left) + ", " + std::to_string(b.top) +
                  ", " + std::to_string(b.right) + ", " + std::to_string(b.bottom) + "}\n";
    }
    return script + "end tell";
}

std::optional<FinderWindowRequest> finderWindowRequest(const std::string& script) {
    Reader reader(script);
    FinderWindowRequest request;
    if (!reader.take("tell application \"Finder\"\nactivate\n")) return std::nullopt;
    request.closeAll = reader.take("close every Finder window\n");
    std::optional<std::string> folder;
    if (reader.take("set w to make new Finder window\nset target of w to ")) {
        request.newWindow = true;
        folder = reader.folder();
    } else if (reader.take("if (count of Finder windows) is 0 then\nset w to make new Finder "
                           "window\nset target of w to ")) {
        folder = reader.folder();
        if (!folder || !reader.take("else\nset target of front Finder window to ") ||
            reader.folder() != folder || !reader.take("end if\n"))
            return std::nullopt;
    }
    if (!folder) return std::nullopt;
    request.folder = *folder;
    if (reader.take(viewHead)) {
        const auto view = reader.line();
        for (std::int64_t index = 0; view && index < 3; ++index)
            if (*view == viewNames[index]) request.viewType = index;
        if (request.viewType == 3) return std::nullopt;
    }
    if (reader.startsWith(boundsHead)) {
        const auto line = reader.line();
        request.bounds = line ? boundsOf(*line) : std::nullopt;
        if (!request.bounds) return std::nullopt;
    }
    if (!reader.take("end tell") || !reader.atEnd()) return std::nullopt;
    return request;
}

const char* const finderSelectionScript = R"(tell application "Finder"
    set output to ""
    set sel to {}
    try
        set sel to selection as alias list
    end try
    if (count of sel) > 0 then
        repeat with f in sel
            set output to output & POSIX path of f & linefeed
        end repeat
        return output
    end if
    if (count of Finder windows) is 0 then return ""
    try
        return POSIX path of (target of front Finder window as alias)
    end try
    return ""
end tell)";

const char* const finderFolderScript = R"(tell application "Finder"
    set output to ""
    try
        repeat with f in (selection as alias list)
            set output to output & POSIX path of f & linefeed
        end repeat
    end try
    try
        set output to output & POSIX path of (insertion location as alias) & linefeed
    end try
    try
        set output to output & POSIX path of (target of front Finder window as alias) & linefeed
    end try
    try
        set the_item to target of front window as alias
        set output to output & (URL of the_item as string) & linefeed
    end try
    try
        set output to output & POSIX path of (desktop as alias) & linefeed
    end try
    return output
end tell)";

const char* const finderBoundsScript = R"(tell application "Finder"
    if (count of Finder windows) is 0 then return ""
    set b to bounds of front Finder window
    set AppleScript's text item delimiters to ","
    return b as text
end tell)";

}  // namespace qivra::platform
