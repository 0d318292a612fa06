#include "platform/linux/DesktopEntries.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

#include "platform/files/BoundedRead.h"
#include "platform/paths/AppPaths.h"
#include "platform/text/CaseInsensitive.h"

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

struct Unref {
    void operator()(GKeyFile* keys) const { g_key_file_unref(keys); }
};

// A string GIO hands over, freed; "" for none.
std::string ownedText(char* text) {
    std::string owned = text ? text : "";
    g_free(text);
    return owned;
}

// OnlyShowIn and NotShowIn against the desktops XDG_CURRENT_DESKTOP names,
// as GIO weighs them: the first desktop either list names decides; else an
// entry with OnlyShowIn is for other desktops.
bool shownOnThisDesktop(GKeyFile* keys) {
    const auto list = [keys](const char* key) {
        std::vector<std::string> names;
        gchar** values =
            g_key_file_get_string_list(keys, G_KEY_FILE_DESKTOP_GROUP, key, nullptr, nullptr);
        for (gchar** value = values; value && *value; ++value)
            names.emplace_back(*value);
        g_strfreev(values);
        return names;
    };
    const auto only = list(G_KEY_FILE_DESKTOP_KEY_ONLY_SHOW_IN);
    const auto notIn = list(G_KEY_FILE_DESKTOP_KEY_NOT_SHOW_IN);
    const auto names = [](const std::vector<std::string>& in, const std::string& desktop) {
        return std::find(in.begin(), in.end(), desktop) != in.end();
    };
    const char* current = g_getenv("XDG_CURRENT_DESKTOP");
    std::stringstream desktops(current ? current : "");
    for (std::string desktop; std::getline(desktops, desktop, ':');) {
        if (names(notIn, desktop)) return false;
        if (names(only, desktop)) return true;
    }
    return only.empty();
}

std::optional<DesktopEntry> readEntry(const fs::path& file, std::string id) {
    const auto read = readFileUpTo(file, maxDesktopEntryBytes);
    if (!read.ok()) return std::nullopt;
    return parseDesktopEntry(read.bytes, std::move(id), file);
}

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string id,
                                              std::filesystem::path file) {
    if (text.size() > maxDesktopEntryBytes) return std::nullopt;
    const std::unique_ptr<GKeyFile, Unref> keys(g_key_file_new());
    if (!g_key_file_load_from_data(keys.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr))
        return std::nullopt;
    GKeyFile* const k = keys.get();
    const auto value = [k](const char* key) {
        return ownedText(g_key_file_get_string(k, G_KEY_FILE_DESKTOP_GROUP, key, nullptr));
    };
    const auto flag = [k](const char* key, bool otherwise) {
        GError* error = nullptr;
        const bool set = g_key_file_get_boolean(k, G_KEY_FILE_DESKTOP_GROUP, key, &error);
        const bool missing = error != nullptr;
        g_clear_error(&error);
        return missing ? otherwise : set;
    };
    const std::string startGroup = ownedText(g_key_file_get_start_group(k));
    if (startGroup != G_KEY_FILE_DESKTOP_GROUP ||
        value(G_KEY_FILE_DESKTOP_KEY_TYPE) != G_KEY_FILE_DESKTOP_TYPE_APPLICATION ||
        flag(G_KEY_FILE_DESKTOP_KEY_HIDDEN, false))
        return std::nullopt;
    // A TryExec program that is not installed: the desktop offers nothing.
    if (const std::string tryExec = value(G_KEY_FILE_DESKTOP_KEY_TRY_EXEC);
        !tryExec.empty() && ownedText(g_find_program_in_path(tryExec.c_str())).empty())
        return std::nullopt;
    DesktopEntry entry;
    entry.id = std::move(id);
    entry.file = std::move(file);
    entry.name = ownedText(
        g_key_file_get_locale_string(k, G_KEY_FILE_DESKTOP_GROUP, "Name", nullptr, nullptr));
    if (entry.name.empty()) return std::nullopt;
    // Exec read by the shell's rules, as GIO reads it to start the program.
    gchar** argv = nullptr;
    if (g_shell_parse_argv(value(G_KEY_FILE_DESKTOP_KEY_EXEC).c_str(), nullptr, &argv, nullptr))
        entry.executable = argv[0];
    g_strfreev(argv);
    if (entry.executable.empty()) return std::nullopt;
    entry.startupWMClass = value(G_KEY_FILE_DESKTOP_KEY_STARTUP_WM_CLASS);
    entry.icon = value(G_KEY_FILE_DESKTOP_KEY_ICON);
    entry.docPath = value("X-GNOME-DocPath");
    entry.autostartEnabled = flag("X-GNOME-Autostart-enabled", true);
    entry.shown = !flag(G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY, false) && shownOnThisDesktop(k);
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
            if (fs::path(entry.executable).filename() == executableName) return &entry;
    return nullptr;
}

}  // namespace qivra::platform
