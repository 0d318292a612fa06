#include "plugins/input-text-scripts/ShortcutsAppPlugin.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileDescriptor.h"
#include "platform/random/Uuid.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/PercentEncoding.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"
#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

constexpr const char* chooseShortcut = "Choose an Apple Shortcut to run.";

std::string shortcutName(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"shortcutName", "ShortcutName", "name", "Name"});
}

// The first non-blank input, untrimmed.
std::string inputText(const AnyCodableMap& data) {
    for (const char* key : {"input", "Input", "text", "Text"})
        if (auto text = stringParameter(data, key);
            text && !platform::trimmedWhitespace(*text).empty())
            return *text;
    return {};
}

// Removes the run's temporary files however the run ends.
class TemporaryFiles {
public:
    ~TemporaryFiles() {
        std::error_code ignored;
        for (const auto& file : files_)
            std::filesystem::remove(file, ignored);
    }
    std::filesystem::path add(std::filesystem::path file) {
        return files_.emplace_back(std::move(file));
    }

private:
    std::vector<std::filesystem::path> files_;
};

// Splits at every kind of line break the list output may hold.
bool isLineBreak(std::string_view text, std::size_t at, std::size_t& length) {
    for (std::string_view mark :
         {"\r\n", "\n", "\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"})
        if (text.substr(at, mark.size()) == mark) {
            length = mark.size();
            return true;
        }
    return false;
}

}  // namespace

ShortcutsAppPlugin::ShortcutsAppPlugin(platform::SystemShortcutsRunner* shortcuts,
                                       platform::Workspace& workspace, platform::MainQueue& main,
                                       std::filesystem::path temporaryFolder)
    : shortcuts_(shortcuts),
      workspace_(workspace),
      main_(main),
      temporaryFolder_(std::move(temporaryFolder)) {}

std::vector<std::string> ShortcutsAppPlugin::parseShortcutNames(const std::string& output) {
    const std::string text = platform::isValidUtf8(output) ? output : std::string();
    std::vector<std::string> names;
    std::size_t start = 0;
    const auto keep = [&](std::size_t end) {
        if (auto name = platform::trimmedWhitespace(text.substr(start, end - start)); !name.empty())
            names.push_back(std::move(name));
    };
    for (std::size_t at = 0, length = 0; at < text.size(); ++at)
        if (isLineBreak(text, at, length)) {
            keep(at);
            at += length - 1;
            start = at + 1;
        }
    keep(text.size());
    return names;
}

std::vector<std::string> ShortcutsAppPlugin::listShortcutNames() const {
    if (shortcuts_ == nullptr) return {};
    const auto listed = shortcuts_->list();
    if (const auto* output = std::get_if<std::string>(&listed)) return parseShortcutNames(*output);
    return {};
}

std::string ShortcutsAppPlugin::resolvedShortcutName(const std::string& typed) const {
    const auto names = listShortcutNames();
    if (std::ranges::find(names, typed) != names.end()) return typed;
    for (const auto& name : names)
        if (platform::equalsIgnoringCase(name, typed)) return name;
    return typed;
}

bool ShortcutsAppPlugin::isToolUnavailableError(const std::string& error) {
    const std::string lower = platform::lowercased(error);
    for (const char* sign : {"helper application", "couldn’t communicate", "couldn't communicate"})
        if (lower.find(sign) != std::string::npos) return true;
    return false;
}

std::string ShortcutsAppPlugin::shortcutLinkURL(const std::string& name, const std::string& input) {
    std::string url = "shortcuts://run-shortcut?name=" + platform::percentEncodedQueryValue(name);
    if (!input.empty()) url += "&input=" + platform::percentEncodedQueryValue(input);
    return url;
}

std::optional<std::string> ShortcutsAppPlugin::validate(const AnyCodableMap& data) const {
    const std::string name = shortcutName(data);
    if (name.empty()) return chooseShortcut;
    const auto names = listShortcutNames();
    if (names.empty()) return std::nullopt;
    for (const auto& listed : names)
        if (platform::equalsIgnoringCase(listed, name)) return std::nullopt;
    return "No shortcut named “" + name +
           "”. Pick one from the menu, or check the name in the Shortcuts app.";
}

PluginResult ShortcutsAppPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    const std::string name = shortcutName(data);
    if (name.empty()) return PluginResult::failure(chooseShortcut);
    const std::string input = inputText(data);
    if (firstFlag(data, {"runInApp", "openInShortcuts"}).value_or(false))
        return openShortcutLink(name, input);
    return runShortcutWithTool(resolvedShortcutName(name), input);
}

PluginResult ShortcutsAppPlugin::runShortcutWithTool(const std::string& name,
                                                     const std::string& input) {
    if (shortcuts_ == nullptr) return openShortcutLink(name, input);
    TemporaryFiles files;
    const std::string id = platform::Uuid::random().uuidString();
    const auto output = files.add(temporaryFolder_ / ("qivra-shortcuts-out-" + id + ".txt"));
    std::optional<std::filesystem::path> inputFile;
    if (!input.empty()) {
        inputFile = files.add(temporaryFolder_ / ("qivra-shortcuts-in-" + id + ".txt"));
        try {
            platform::writeFileAtomically(*inputFile, input, 0600);
        } catch (const std::system_error& error) {
            return PluginResult::failure("Could not write shortcut input: " +
                                         error.code().message());
        }
    }
    // Made empty and private before the program writes into it.
    platform::FileDescriptor(
        ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));

    const auto ran = shortcuts_->runWithFiles(name, output, inputFile);
    if (std::holds_alternative<platform::SystemShortcutsRunner::Failure>(ran))
        return openShortcutLink(name, input);
    const auto& outcome = std::get<platform::SystemShortcutsRunner::RunOutcome>(ran);
    if (outcome.exitStatus != 0) {
        const std::string error =
            platform::isValidUtf8(outcome.standardError) ? outcome.standardError : std::string();
        if (isToolUnavailableError(error)) return openShortcutLink(name, input);
        if (auto trimmed = platform::trimmedWhitespace(error); !trimmed.empty())
            return PluginResult::failure(trimmed);
        return PluginResult::failure("Apple Shortcut “" + name +
                                     "” failed. Check the name in the Shortcuts app.");
    }
    const auto written = platform::readWholeFile(output).value_or("");
    const std::string text =
        platform::isValidUtf8(written) ? platform::trimmedWhitespace(written) : std::string();
    if (!text.empty()) return PluginResult::successWithOutput(text);
    return PluginResult::successWithOutput("Ran “" + name + "”. It produced no text.");
}

PluginResult ShortcutsAppPlugin::openShortcutLink(const std::string& name,
                                                  const std::string& input) {
    const std::string url = shortcutLinkURL(name, input);
    // Without an application for such links, handing one over would only
    // make the desktop complain.
    const bool opened = main_.callOnMain(
        [&] { return workspace_.hasURLHandler("shortcuts") && workspace_.openURL(url); });
    if (!opened) return PluginResult::failure("Could not open Shortcuts to run “" + name + "”.");
    std::string text = "Opened the Shortcuts app to run “" + name + "”.";
    if (!input.empty()) text += "\nInput: " + input;
    return PluginResult::successWithOutput(text);
}

}  // namespace qivra::plugins
