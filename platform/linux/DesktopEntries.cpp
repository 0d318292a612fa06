#include "platform/linux/DesktopEntries.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/files/BoundedRead.h"
#include "platform/paths/AppPaths.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/PercentEncoding.h"
#include "platform/text/Trim.h"

namespace qivra::platform {

namespace fs = std::filesystem;

std::vector<fs::path> applicationFolders(const Environment& environment) {
    std::vector<fs::path> folders;
    const auto dataHome = environment("XDG_DATA_HOME");
    folders.push_back(dataHome && fs::path(*dataHome).is_absolute()
                          ? fs::path(*dataHome) / "applications"
                          : AppPaths::homeFolder(environment) / ".local/share/applications");
    std::stringstream dirs(environment("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share"));
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (fs::path(dir).is_absolute()) folders.push_back(fs::path(dir) / "applications");
    return folders;
}

namespace {

std::optional<DesktopEntry> readEntry(const fs::path& file, std::string id) {
    const auto read = readFileUpTo(file, maxDesktopEntryBytes);
    if (!read.ok()) return std::nullopt;
    return parseDesktopEntry(read.bytes, std::move(id), file);
}

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string id,
                                              std::filesystem::path file) {
    if (text.size() > maxDesktopEntryBytes) return std::nullopt;
    DesktopEntry entry{std::move(id), std::move(file), {}, {}, {}, {}, {}};
    bool inMainGroup = false, hidden = false, isApplication = false;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        line = trimmedWhitespace(line);
        if (line.starts_with('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string::npos) continue;
        const std::string key = trimmedWhitespace(line.substr(0, equals));
        const std::string value = trimmedWhitespace(line.substr(equals + 1));
        if (key == "Name") entry.name = value;
        if (key == "Exec") entry.exec = value;
        if (key == "StartupWMClass") entry.startupWMClass = value;
        if (key == "Icon") entry.icon = value;
        if (key == "X-GNOME-DocPath") entry.docPath = value;
        if (key == "Type") isApplication = value == "Application";
        if (key == "Hidden") hidden = value == "true";
        if (key == "X-GNOME-Autostart-enabled") entry.autostartEnabled = value != "false";
    }
    if (!isApplication || hidden || entry.name.empty()) return std::nullopt;
    return entry;
}

std::optional<std::string> execWord(std::string_view argument) {
    if (argument.empty()) return std::nullopt;
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    bool quote = false;
    for (const unsigned char c : argument) {
        if (c < 0x20 || c == 0x7f || c == '%') return std::nullopt;
        quote = quote || reserved.find(static_cast<char>(c)) != std::string_view::npos;
    }
    if (!quote) return std::string(argument);
    // Inside the quotes ", `, $ and \ take a backslash; the string escapes
    // then double every backslash.
    std::string word = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$')
            word += std::string{'\\', '\\', c};
        else if (c == '\\')
            word += "\\\\\\\\";
        else
            word += c;
    }
    return word + '"';
}

std::string executableOf(const std::string& exec) {
    std::string first = exec.substr(0, exec.find(' '));
    if (first.size() >= 2 && first.front() == '"' && first.back() == '"')
        first = first.substr(1, first.size() - 2);
    return fs::path(first).filename().string();
}

namespace {

// The value of a string key with its escapes (\s \n \t \r \\) read.
std::string unescapedValue(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const char next = value[++i];
        if (next == 's')
            text += ' ';
        else if (next == 'n')
            text += '\n';
        else if (next == 't')
            text += '\t';
        else if (next == 'r')
            text += '\r';
        else if (next == '\\')
            text += '\\';
        else
            text += std::string{'\\', next};
    }
    return text;
}

// A file target as a local path: "file://" addresses are decoded.
std::string asFilePath(const std::string& target) {
    if (!target.starts_with("file://")) return target;
    return percentDecoded(std::string_view(target).substr(7)).value_or(target);
}

// Splits the Exec line into words, keeping whether a word was quoted (field
// codes count only outside quotes).
struct Word {
    std::string text;
    bool quoted = false;
};

std::optional<std::vector<Word>> execWords(std::string_view exec) {
    std::vector<Word> words;
    std::optional<Word> word;
    bool inQuotes = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                word->text += exec[++i];
            } else {
                word->text += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (word) words.push_back(std::move(*word));
            word.reset();
        } else {
            if (!word) word.emplace();
            if (c == '"') {
                inQuotes = word->quoted = true;
            } else {
                word->text += c;
            }
        }
    }
    if (inQuotes) return std::nullopt;
    if (word) words.push_back(std::move(*word));
    return words;
}

}  // namespace

std::optional<DesktopEntry> desktopEntryAt(const fs::path& file,
                                           const std::vector<fs::path>& folders) {
    std::string id = file.stem().string();
    for (const auto& folder : folders) {
        const fs::path relative = file.lexically_relative(folder);
        if (relative.empty() || relative.native().starts_with("..")) continue;
        id = fs::path(relative).replace_extension().string();
        std::replace(id.begin(), id.end(), '/', '-');
        break;
    }
    return readEntry(file, std::move(id));
}

std::optional<std::vector<std::string>> execArguments(const DesktopEntry& entry,
                                                      const std::vector<std::string>& targets) {
    const auto words = execWords(unescapedValue(entry.exec));
    if (!words || words->empty()) return std::nullopt;
    std::vector<std::string> arguments;
    for (const Word& word : *words) {
        if (!word.quoted) {
            // Codes that stand alone may become several arguments, or none.
            if (word.text == "%F" || word.text == "%U") {
                for (const auto& target : targets)
                    arguments.push_back(word.text == "%F" ? asFilePath(target) : target);
                continue;
            }
            if (word.text == "%i") {
                if (!entry.icon.empty()) arguments.insert(arguments.end(), {"--icon", entry.icon});
                continue;
            }
        }
        std::string text;
        bool dropped = false;  // a code expanded to nothing: an empty word is left out
        for (std::size_t i = 0; i < word.text.size(); ++i) {
            if (word.text[i] != '%' || word.quoted) {
                text += word.text[i];
                continue;
            }
            if (i + 1 == word.text.size()) return std::nullopt;
            const char code = word.text[++i];
            switch (code) {
                case '%':
                    text += '%';
                    break;
                case 'f':
                    if (!targets.empty())
                        text += asFilePath(targets.front());
                    else
                        dropped = true;
                    break;
                case 'u':
                    if (!targets.empty())
                        text += targets.front();
                    else
                        dropped = true;
                    break;
                case 'c':
                    text += entry.name;
                    break;
                case 'k':
                    text += entry.file.string();
                    break;
                case 'd':
                case 'D':
                case 'n':
                case 'N':
                case 'v':
                case 'm':
                    dropped = true;  // deprecated: expands to nothing
                    break;
                default:
                    return std::nullopt;
            }
        }
        if (!(dropped && text.empty())) arguments.push_back(std::move(text));
    }
    if (arguments.empty() || arguments.front().empty()) return std::nullopt;
    return arguments;
}

std::vector<DesktopEntry> installedDesktopEntries(const Environment& environment) {
    std::vector<DesktopEntry> entries;
    std::set<std::string> seen;
    for (const auto& folder : applicationFolders(environment)) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() != ".desktop") continue;
            // Entries in subfolders get ids with "-" for each separator.
            std::string id = it->path().lexically_relative(folder).replace_extension().string();
            std::replace(id.begin(), id.end(), '/', '-');
            if (!seen.insert(id).second) continue;
            if (auto entry = readEntry(it->path(), id)) entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

const DesktopEntry* desktopEntryFor(const std::vector<DesktopEntry>& entries,
                                    const std::string& windowClass,
                                    const std::string& executableName) {
    if (!windowClass.empty()) {
        for (const auto& entry : entries)
            if (!entry.startupWMClass.empty() &&
                equalsIgnoringCase(entry.startupWMClass, windowClass))
                return &entry;
        for (const auto& entry : entries)
            if (equalsIgnoringCase(entry.id, windowClass)) return &entry;
    }
    if (!executableName.empty())
        for (const auto& entry : entries)
            if (executableOf(entry.exec) == executableName) return &entry;
    return nullptr;
}

}  // namespace qivra::platform
