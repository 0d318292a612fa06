#include "plugins/files-system/finder/FinderWindowPlugin.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "plugins/files-system/finder/FinderItems.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace fs = std::filesystem;

namespace {

// Edges beyond this are no screen's, whatever the saved text says.
constexpr double largestCoordinate = 1e9;

constexpr const char* deniedNote =
    "The view and window options were skipped because Qivra Pro is not allowed to control "
    "the file manager.";
constexpr const char* customRectProblem =
    "Custom window size needs a width and height greater than 0 (or turn Custom window size "
    "off).";

std::optional<std::string> viewName(std::int64_t viewType) {
    switch (viewType) {
        case 0:
            return "icon view";
        case 1:
            return "list view";
        case 2:
            return "column view";
        default:
            return std::nullopt;
    }
}

bool isEmpty(const FinderWindowRect& rect) {
    return rect.width == 0 || rect.height == 0;
}

// `rect` unless it is empty or holds a number that is not finite or lies
// past any screen (its edges would not fit the script's integers).
std::optional<FinderWindowRect> usableRect(const FinderWindowRect& rect) {
    for (const double number : {rect.x, rect.y, rect.width, rect.height})
        if (!std::isfinite(number) || std::fabs(number) > largestCoordinate) return std::nullopt;
    if (isEmpty(rect)) return std::nullopt;
    return rect;
}

std::string truncated(double value) {
    return std::to_string(static_cast<std::int64_t>(std::trunc(value)));
}

std::string skippedNote(bool denied, const std::string& error) {
    return denied ? deniedNote
                  : "The view and window options were skipped because the file manager reported: " +
                        error;
}

std::string couldNotShow(const std::string& path, const std::string& error) {
    return "The file manager could not show \"" + path + "\": " + error;
}

std::string finderShowsSummary(const std::string& path, const FinderWindowOptions& options) {
    std::vector<std::string> parts{options.newWindow ? "new window" : "front window"};
    if (options.closeAll) parts.push_back("other file manager windows closed");
    if (const auto view = viewName(options.viewType)) parts.push_back(*view);
    if (options.windowRect && !isEmpty(*options.windowRect)) {
        const FinderWindowRect& r = *options.windowRect;
        parts.push_back("at " + truncated(r.x) + "," + truncated(r.y) + " size " +
                        truncated(r.width) + "×" + truncated(r.height));
    }
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : ", ") + part;
    return "The file manager now shows " + path + "\n(" + joined + ")";
}

// The numbers of a text, in order: every run that reads as a decimal number.
std::vector<double> numbersIn(std::string_view text) {
    std::vector<double> numbers;
    std::size_t at = 0;
    while (at < text.size() && numbers.size() < 4) {
        const char c = text[at];
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            double value = 0;
            const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(),
                                                      value, std::chars_format::general);
            if (error == std::errc() || error == std::errc::result_out_of_range) {
                numbers.push_back(error == std::errc() ? value : HUGE_VAL);
                at = static_cast<std::size_t>(end - text.data());
                continue;
            }
        }
        ++at;
    }
    return numbers;
}

}  // namespace

FinderWindowPlugin::FinderWindowPlugin(platform::MainQueue& main, platform::ScriptHost& scripts,
                                       platform::FileManager* fileManager,
                                       platform::Workspace& workspace, std::filesystem::path home)
    : main_(main),
      scripts_(scripts),
      fileManager_(fileManager),
      workspace_(workspace),
      home_(std::move(home)) {}

std::string FinderWindowPlugin::title(Command command) {
    return command == Command::showFolder ? "Show Folder" : "Show Current Selection";
}

std::int64_t FinderWindowPlugin::commandCode(const AnyCodableMap& data, const fs::path& home) {
    return folderCommandCode(
        data, plugins::targetFolderPath(data, home, FolderURLs::fileURLsToo),
        {"showSelection", "selection", "currentSelection", "currentNavigation"});
}

std::optional<FinderWindowPlugin::Command> FinderWindowPlugin::resolvedCommand(
    const AnyCodableMap& data) const {
    const auto code = commandCode(data, home_);
    if (code == 1) return Command::showFolder;
    if (code == 2) return Command::showSelection;
    return std::nullopt;
}

std::string FinderWindowPlugin::targetFolderPath(const AnyCodableMap& data) const {
    return plugins::targetFolderPath(data, home_, FolderURLs::fileURLsToo);
}

std::optional<FinderWindowRect> FinderWindowPlugin::savedWindowRect(std::string_view text) {
    std::vector<double> numbers = numbersIn(text);
    numbers.resize(4, 0.0);
    return usableRect({numbers[0], numbers[1], numbers[2], numbers[3]});
}

FinderWindowOptions FinderWindowPlugin::options(const AnyCodableMap& data) {
    FinderWindowOptions options;
    options.viewType = firstInteger(data, {"viewType", "ViewType"}).value_or(3);
    options.newWindow = firstFlag(data, {"newWindow", "NewWindow"}).value_or(false);
    options.closeAll = firstFlag(data, {"closeAll", "CloseAll"}).value_or(false);
    if (firstFlag(data, {"customWindow"}).value_or(false)) {
        const auto x = firstInteger(data, {"windowX"}).value_or(100);
        const auto y = firstInteger(data, {"windowY"}).value_or(100);
        const auto w = firstInteger(data, {"windowW"}).value_or(800);
        const auto h = firstInteger(data, {"windowH"}).value_or(600);
        if (w <= 0 || h <= 0) {
            options.customRectProblem = customRectProblem;
        } else {
            options.windowRect = usableRect({static_cast<double>(x), static_cast<double>(y),
                                             static_cast<double>(w), static_cast<double>(h)});
        }
    } else if (const auto saved = stringParameter(data, "WindowRect"); saved && !saved->empty()) {
        options.windowRect = savedWindowRect(*saved);
    }
    return options;
}

std::string FinderWindowPlugin::finderWindowScript(
    const std::string& path, bool closeAll, bool newWindow, std::int64_t viewType,
    const std::optional<FinderWindowRect>& windowRect) {
    platform::FinderWindowRequest request{path, closeAll, newWindow, viewType, std::nullopt};
    if (windowRect && !isEmpty(*windowRect)) {
        const FinderWindowRect& r = *windowRect;
        const auto edge = [](double value) { return static_cast<std::int64_t>(std::trunc(value)); };
        request.bounds =
            platform::FinderBounds{edge(r.x), edge(r.y), edge(r.x + r.width), edge(r.y + r.height)};
    }
    return platform::finderWindowScript(request);
}

bool FinderWindowPlugin::isAutomationDenied(const std::string& error) {
    const std::string lower = platform::lowercased(error);
    for (const char* word :
         {"not authorized", "not allowed", "not permitted", "-1743", "erraeeventnotpermitted"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

std::optional<std::string> FinderWindowPlugin::validate(const AnyCodableMap& data) const {
    const auto code = commandCode(data, home_);
    if (code != 1 && code != 2)
        return "Unknown file manager navigation command " + std::to_string(code) +
               ". Choose a command from the menu.";
    if (auto problem = options(data).customRectProblem) return problem;
    if (code == 2) return std::nullopt;
    const std::string path = targetFolderPath(data);
    if (path.empty())
        return "No folder chosen. Click Browse… and pick the folder to show in the file manager.";
    std::error_code error;
    if (!fs::exists(path, error) || folderItemKind(path) != FolderItemKind::folder)
        return "The folder \"" + path +
               "\" can't be found. Click Browse… and choose an existing "
               "folder.";
    return std::nullopt;
}

PluginResult FinderWindowPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto problem = validate(data)) return PluginResult::failure(*problem);
    const FinderWindowOptions chosen = options(data);
    if (resolvedCommand(data) == Command::showFolder) {
        const std::string path = targetFolderPath(data);
        return main_.callOnMain([&] { return showFolder(path, chosen); });
    }
    return main_.callOnMain([&] { return showSelection(chosen); });
}

std::optional<std::string> FinderWindowPlugin::runFinderScript(const std::string& script) {
    const auto outcome = scripts_.run(script);
    if (!outcome.error) return std::nullopt;
    return outcome.error->message.value_or("File manager error");
}

bool FinderWindowPlugin::revealFolder(const std::string& path) {
    if (fileManager_ != nullptr && fileManager_->showFolder(path)) return true;
    return workspace_.openURL(fileURL(path));
}

PluginResult FinderWindowPlugin::showFolder(const std::string& path,
                                            const FinderWindowOptions& options) {
    const auto error = runFinderScript(finderWindowScript(path, options.closeAll, options.newWindow,
                                                          options.viewType, options.windowRect));
    if (!error) return PluginResult::successWithOutput(finderShowsSummary(path, options));
    const bool denied = isAutomationDenied(*error);
    if (revealFolder(path))
        return PluginResult::successWithOutput("The file manager now shows " + path + ".\n" +
                                               skippedNote(denied, *error));
    return PluginResult::failure(denied ? automationDeniedMessage : couldNotShow(path, *error));
}

std::optional<FinderWindowRect> FinderWindowPlugin::frontWindowBounds() {
    const auto outcome = scripts_.run(platform::finderBoundsScript);
    if (outcome.error) return std::nullopt;
    const std::string text = outcome.text.value_or("");
    std::vector<std::int64_t> edges;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string piece = platform::trimmedWhitespace(text.substr(start, end - start));
        if (piece.starts_with("+")) piece.erase(0, 1);
        std::int64_t value = 0;
        const auto [stop, failed] =
            std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (!piece.empty() && failed == std::errc() && stop == piece.data() + piece.size() &&
            std::llabs(value) <= static_cast<std::int64_t>(largestCoordinate))
            edges.push_back(value);
        start = end + 1;
    }
    if (edges.size() != 4) return std::nullopt;
    const auto extent = [](std::int64_t from, std::int64_t to) {
        return to - from < 1 ? 0.0 : static_cast<double>(to - from);
    };
    return FinderWindowRect{static_cast<double>(edges[0]), static_cast<double>(edges[1]),
                            extent(edges[0], edges[2]), extent(edges[1], edges[3])};
}

PluginResult FinderWindowPlugin::showSelection(const FinderWindowOptions& options) {
    const auto outcome = scripts_.run(platform::finderSelectionScript);
    if (outcome.error) {
        const std::string error = outcome.error->message.value_or("File manager error");
        if (isAutomationDenied(error)) return PluginResult::failure(automationDeniedMessage);
        return PluginResult::failure("Could not read the file manager's selection: " + error);
    }
    const auto listed = finderPathList(outcome.text.value_or(""), home_);
    std::vector<std::string> folders;
    for (const std::string& path : listed)
        if (folderItemKind(path) == FolderItemKind::folder) folders.push_back(path);
    if (folders.empty())
        return PluginResult::failure(
            listed.empty()
                ? "No folder is selected. Open a file manager window or select a folder "
                  "in it, then try again."
                : "No folder is selected. Select one or more folders in the file manager (a "
                  "selected file does not count), or select nothing to show the front "
                  "file manager window's folder.");
    std::optional<FinderWindowRect> rect =
        options.windowRect ? options.windowRect : frontWindowBounds();
    const auto step = [&rect] {
        if (!rect) return;
        rect->x += 24;
        rect->y += 24;
    };
    step();
    std::vector<std::string> opened;
    std::optional<std::string> note;
    std::string lastFailure;
    for (const std::string& folder : folders) {
        const auto error =
            runFinderScript(finderWindowScript(folder, false, true, options.viewType, rect));
        if (!error) {
            opened.push_back(folder);
        } else {
            const bool denied = isAutomationDenied(*error);
            if (revealFolder(folder)) {
                opened.push_back(folder);
                note = skippedNote(denied, *error);
            } else {
                lastFailure = denied ? automationDeniedMessage : couldNotShow(folder, *error);
            }
        }
        step();
    }
    if (opened.empty()) return PluginResult::failure(lastFailure);
    std::string report = "Opened " + std::to_string(opened.size()) + " new file manager window" +
                         (opened.size() == 1 ? "" : "s") + ":";
    for (const std::string& folder : opened)
        report += "\n" + folder;
    if (const auto view = viewName(options.viewType)) report += "\n(" + *view + ")";
    if (note) report += "\n" + *note;
    return PluginResult::successWithOutput(report);
}

}  // namespace qivra::plugins
