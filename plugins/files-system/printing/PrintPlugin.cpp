#include "plugins/files-system/printing/PrintPlugin.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "platform/paths/Tilde.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace fs = std::filesystem;

namespace {

// A tool's output past this is cut short; these tools write a few lines.
constexpr std::size_t toolOutputLimit = 1 << 20;
// CUPS takes printer names of at most 127 bytes.
constexpr std::size_t longestPrinterName = 127;

constexpr std::array<std::string_view, 23> documentExtensions{
    "pdf", "txt",  "rtf", "rtfd", "html",  "htm",     "csv", "png", "jpg",  "jpeg", "tif", "tiff",
    "gif", "heic", "doc", "docx", "pages", "numbers", "key", "ppt", "pptx", "xls",  "xlsx"};

// Printers are CUPS queues, set up in the desktop's printer settings.
constexpr const char* printerSettings =
    "the desktop's printer settings (GNOME Settings → Printers, KDE System Settings → Printers, "
    "or the CUPS page at http://localhost:631)";

std::string printerNotFound(const std::string& name) {
    return "The printer “" + name + "” can't be found. Check the name in " + printerSettings + ".";
}

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

PrintPlugin::PrintPlugin(platform::MainQueue& main, const platform::ProcessRunner& processes,
                         platform::ScriptHost& scripts, platform::PopupMenuPresenter* menus,
                         std::filesystem::path home, std::filesystem::path toolFolder)
    : main_(main),
      processes_(processes),
      scripts_(scripts),
      menus_(menus),
      home_(std::move(home)),
      toolFolder_(std::move(toolFolder)) {}

std::int64_t PrintPlugin::resolvedActionType(const AnyCodableMap& data) {
    if (const auto name = stringParameter(data, "subAction")) {
        const std::string trimmed = platform::trimmedWhitespace(*name);
        for (const char* value : {"default", "setDefault", "setDefaultPrinter"})
            if (trimmed == value) return 1;
        for (const char* value : {"menu", "printersMenu", "showMenu"})
            if (trimmed == value) return 2;
        for (const char* value : {"selection", "printSelection"})
            if (trimmed == value) return 3;
        for (const char* value : {"folder", "printFolder"})
            if (trimmed == value) return 4;
    }
    return commandNumber(data);
}

std::string PrintPlugin::subAction(std::int64_t code) {
    switch (code) {
        case 2:
            return "menu";
        case 3:
            return "selection";
        case 4:
            return "folder";
        default:
            return "default";
    }
}

std::string PrintPlugin::printerName(const AnyCodableMap& data) {
    return platform::trimmedWhitespace(
        firstNonEmptyString(data, {"printerName", "Printer", "printer"}));
}

std::string PrintPlugin::folderPath(const AnyCodableMap& data) const {
    std::string path = platform::expandingTilde(
        platform::trimmedWhitespace(firstNonEmptyString(data, {"folderPath", "Path", "path"})),
        home_);
    // A relative folder is the home folder's, so no document reaches lpr as
    // a relative name that could read as an option.
    if (!path.empty() && path.front() != '/') path = (home_ / path).string();
    return path;
}

bool PrintPlugin::isDocumentFile(const std::string& path) {
    std::error_code error;
    if (!fs::exists(path, error) || fs::is_directory(path, error)) return false;
    std::string extension = platform::lowercased(fs::path(path).extension().string());
    if (extension.empty()) return false;
    extension.erase(0, 1);
    return std::find(documentExtensions.begin(), documentExtensions.end(), extension) !=
           documentExtensions.end();
}

std::vector<std::string> PrintPlugin::documentPaths(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(".")) continue;
        const std::string path = (fs::path(folder) / name).string();
        if (isDocumentFile(path)) paths.push_back(path);
    }
    return paths;
}

std::vector<std::string> PrintPlugin::printerNamesFromLpstat(std::string_view output) {
    std::vector<std::string> names;
    for (std::string& line : lines(output)) {
        line = platform::trimmedWhitespace(line);
        const bool usable = !line.empty() && line.size() <= longestPrinterName &&
                            std::none_of(line.begin(), line.end(), [](unsigned char c) {
                                return c < 0x20 || c == 0x7f || c == '/' || c == '#' || c == ' ';
                            });
        if (usable) names.push_back(std::move(line));
    }
    return names;
}

PrintPlugin::ToolOutcome PrintPlugin::runTool(const std::string& tool,
                                              const std::vector<std::string>& arguments,
                                              const std::stop_token& stop) const {
    platform::ProcessRequest request;
    request.arguments = {(toolFolder_ / tool).string()};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.timeout = platform::seconds(toolTimeout);
    request.outputLimit = toolOutputLimit;
    try {
        const auto result = processes_.run(request, stop);
        ToolOutcome outcome;
        outcome.status = result.exitStatus.value_or(1);
        outcome.output = result.output;
        outcome.error = result.errorOutput;
        if (result.timedOut) outcome.error = tool + " did not finish in time.";
        return outcome;
    } catch (const std::system_error& error) {
        return {1, "", error.what()};
    }
}

std::vector<std::string> PrintPlugin::printerNames(const std::stop_token& stop) const {
    auto names = printerNamesFromLpstat(runTool("lpstat", {"-e"}, stop).output);
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return platform::foldedCase(a) < platform::foldedCase(b);
    });
    return names;
}

std::optional<std::string> PrintPlugin::matchPrinter(const std::string& rawName,
                                                     const std::stop_token& stop) const {
    const std::string name = platform::trimmedWhitespace(rawName);
    if (name.empty()) return std::nullopt;
    for (const std::string& printer : printerNames(stop))
        if (platform::equalsIgnoringCase(printer, name)) return printer;
    return std::nullopt;
}

std::optional<std::string> PrintPlugin::defaultPrinter(const std::stop_token& stop) const {
    const std::string output = runTool("lpstat", {"-d"}, stop).output;
    const std::size_t colon = output.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string name = platform::trimmedWhitespace(output.substr(colon + 1));
    if (name.empty()) return std::nullopt;
    return name;
}

PluginResult PrintPlugin::setDefaultPrinter(const std::string& name,
                                            const std::stop_token& stop) const {
    const auto printer = matchPrinter(name, stop);
    if (!printer) return PluginResult::failure(printerNotFound(name));
    const ToolOutcome outcome = runTool("lpoptions", {"-d", *printer}, stop);
    if (outcome.status == 0)
        return PluginResult::successWithOutput("The default printer is now “" + *printer + "”.");
    const std::string said =
        platform::trimmedWhitespace(outcome.error.empty() ? outcome.output : outcome.error);
    if (!said.empty()) return PluginResult::failure(said);
    return PluginResult::failure("Could not set the default printer to “" + *printer + "”.");
}

PluginResult PrintPlugin::printDocuments(const std::vector<std::string>& paths,
                                         const std::string& name,
                                         const std::stop_token& stop) const {
    const auto printer = name.empty() ? std::nullopt : matchPrinter(name, stop);
    std::vector<std::string> failed;
    for (const std::string& path : paths) {
        std::vector<std::string> arguments;
        if (printer) arguments = {"-P", *printer};
        arguments.push_back(path);
        if (runTool("lpr", arguments, stop).status != 0)
            failed.push_back(fs::path(path).filename().string());
    }
    if (failed.size() == paths.size())
        return PluginResult::failure(std::string("Could not print ") +
                                     (paths.size() == 1 ? "that document" : "those documents") +
                                     ". Check that a printer is available.");
    const std::size_t sent = paths.size() - failed.size();
    std::string message = sent == 1 ? std::string("Sent 1 document to the printer.")
                                    : "Sent " + std::to_string(sent) + " documents to the printer.";
    if (printer) message += " Printer: " + *printer + ".";
    if (!failed.empty()) {
        message += "\nCould not print: ";
        for (std::size_t index = 0; index < failed.size(); ++index)
            message += (index == 0 ? "" : ", ") + failed[index];
        message += ".";
    }
    return PluginResult::successWithOutput(message);
}

PluginResult PrintPlugin::showPrinterMenu(const std::stop_token& stop) const {
    const auto names = printerNames(stop);
    if (names.empty())
        return PluginResult::failure(std::string("No printers are set up. Add one in ") +
                                     printerSettings + ".");
    if (menus_ == nullptr) return PluginResult::failure("Menus cannot be shown here.");
    const auto current = defaultPrinter(stop);
    std::optional<std::string> chosen;
    main_.callOnMain([&] {
        std::vector<platform::PopupMenuItem> items;
        for (const std::string& name : names) {
            platform::PopupMenuItem item;
            item.title = name;
            item.checked = name == current;
            item.action = [&chosen, name] { chosen = name; };
            items.push_back(std::move(item));
        }
        menus_->show(items);
    });
    if (!chosen)
        return PluginResult::successWithOutput(
            "Closed the printer menu without choosing a printer.");
    return setDefaultPrinter(*chosen, stop);
}

PluginResult PrintPlugin::printSelection(const std::string& name,
                                         const std::stop_token& stop) const {
    const auto outcome = scripts_.run(selectionScript);
    if (outcome.error) {
        const std::string message =
            outcome.error->message.value_or("Could not read the file manager's selection.");
        const std::string lower = platform::lowercased(message);
        for (const char* word : {"not authorized", "not permitted", "-1743"})
            if (lower.find(word) != std::string::npos)
                return PluginResult::failure(
                    "The file manager refused to tell Qivra Pro its selection. Select the files "
                    "in a file manager window, then click Test again.");
        return PluginResult::failure(message);
    }
    std::vector<std::string> documents;
    for (const std::string& path : lines(outcome.text.value_or("")))
        if (path.front() == '/' && isDocumentFile(path)) documents.push_back(path);
    if (documents.empty())
        return PluginResult::failure(
            "No document is selected. Select one or more files in the file manager (PDF, image, or "
            "text), "
            "then click Test again.");
    return printDocuments(documents, name, stop);
}

std::optional<std::string> PrintPlugin::validate(const AnyCodableMap& data) const {
    const auto code = resolvedActionType(data);
    const std::string name = printerName(data);
    const auto checkPrinter = [&]() -> std::optional<std::string> {
        // Asked outside a run: nothing stops it.
        if (!name.empty() && !matchPrinter(name, {})) return printerNotFound(name);
        return std::nullopt;
    };
    switch (code) {
        case 1:
            if (name.empty()) return "Enter the printer name.";
            return checkPrinter();
        case 2:
            return std::nullopt;
        case 3:
            return checkPrinter();
        case 4: {
            const std::string folder = folderPath(data);
            if (folder.empty()) return "Choose the folder whose documents to print.";
            std::error_code error;
            if (!fs::exists(folder, error))
                return "The folder “" + folder + "” can't be found. Choose it again with Browse…";
            if (!fs::is_directory(folder, error))
                return "“" + folder + "” is a file, not a folder.";
            return checkPrinter();
        }
        default:
            return "Unknown print command. Choose one from the menu.";
    }
}

PluginResult PrintPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto problem = validate(data)) return PluginResult::failure(*problem);
    switch (resolvedActionType(data)) {
        case 1:
            return setDefaultPrinter(printerName(data), stop);
        case 2:
            return showPrinterMenu(stop);
        case 3:
            return printSelection(printerName(data), stop);
        default:
            break;
    }
    const auto documents = documentPaths(folderPath(data));
    if (documents.empty())
        return PluginResult::failure(
            "That folder has no documents to print (PDF, image, or text).");
    return printDocuments(documents, printerName(data), stop);
}

}  // namespace qivra::plugins
