#include "engine/remote/MCPApprovalPrompt.h"

#include <array>
#include <utility>

#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"

namespace qivra::remote {

namespace {

// The longest client name the prompt shows.
constexpr std::size_t clientNameLimit = 60;
// The longest summary line the prompt shows; the arguments follow it whole.
constexpr std::size_t summaryLimit = 200;
constexpr const char* batchTool = "perform_actions";
constexpr const char* stepIndent = "    ";

// Tools whose permanent approval hands agents the user's full power: the
// shell and app tools, and the pair that writes a command and then runs it.
constexpr std::array highRiskTools = {"run_shell", "shell_session",       "launch_app",
                                      "kill_app",  "qivra_create_action", "qivra_run_shortcut"};

bool isHighRisk(const std::string& tool) {
    for (const char* name : highRiskTools)
        if (tool == name) return true;
    return false;
}

std::string quoted(const std::string& text) {
    return "\u201C" + text + "\u201D";
}

// The first line of `text`, its control characters as spaces, cut to
// `limit` characters; an ellipsis shows that something was left out.
std::string oneLine(const std::string& text, std::size_t limit) {
    std::string line;
    bool cut = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n' || byte == '\r' || text.compare(i, 3, "\u2028") == 0 ||
            text.compare(i, 3, "\u2029") == 0 || text.compare(i, 2, "\u0085") == 0) {
            cut = i + 1 < text.size();
            break;
        }
        line += byte < 0x20 || byte == 0x7F ? ' ' : text[i];
    }
    std::string shown = platform::graphemesShortened(line, limit);
    if (cut && shown.size() == line.size()) shown += "\u2026";
    return shown;
}

// The marks that change the order in which text is drawn, with their names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> reorderingMarks = {{
    {"\u061C", "U+061C"},
    {"\u200E", "U+200E"},
    {"\u200F", "U+200F"},
    {"\u202A", "U+202A"},
    {"\u202B", "U+202B"},
    {"\u202C", "U+202C"},
    {"\u202D", "U+202D"},
    {"\u202E", "U+202E"},
    {"\u2066", "U+2066"},
    {"\u2067", "U+2067"},
    {"\u2068", "U+2068"},
    {"\u2069", "U+2069"},
}};

// A name the prompt shows on one line: its own lines joined by "⏎".
std::string oneLineName(const std::string& name) {
    std::string joined;
    for (const auto& line : shownLines(name))
        joined += (joined.empty() ? "" : "\u23CE") + line;
    return joined;
}

void appendArgument(std::string& details, const MCPApprovalArgument& argument,
                    const std::string& indent) {
    const auto lines = shownLines(argument.value);
    details += indent + oneLineName(argument.name) + ":";
    if (lines.size() == 1) {
        details += " " + lines.front() + "\n";
        return;
    }
    details += "\n";
    for (const auto& line : lines)
        details += indent + stepIndent + line + "\n";
}

// Every argument whole and every step with its tool and arguments; the
// argument names alone from a server that sends no values.
std::string detailsOf(const MCPApprovalRequest& request) {
    std::string details;
    for (const auto& argument : request.arguments)
        appendArgument(details, argument, "");
    if (request.arguments.empty() && request.steps.empty())
        for (const auto& key : request.argKeys)
            details += oneLineName(key) + "\n";
    const std::string total = std::to_string(request.steps.size());
    for (std::size_t i = 0; i < request.steps.size(); ++i) {
        const auto& step = request.steps[i];
        details += (i == 0 && !details.empty() ? "\n" : "") + std::string("Step ") +
                   std::to_string(i + 1) + " of " + total + ": " +
                   (step.tool.empty() ? std::string("(no tool)") : oneLineName(step.tool)) + "\n";
        for (const auto& argument : step.arguments)
            appendArgument(details, argument, stepIndent);
        if (step.arguments.empty()) details += std::string(stepIndent) + "(no arguments)\n";
    }
    if (!details.empty()) details.pop_back();
    return details;
}

}  // namespace

std::vector<std::string> shownLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size();) {
        const auto rest = text.substr(i);
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t breakLength = 0;
        if (rest.starts_with("\r\n") || rest.starts_with("\u2028") || rest.starts_with("\u2029"))
            breakLength = rest.starts_with("\r\n") ? 2 : 3;
        else if (byte == '\n')
            breakLength = 1;
        else if (rest.starts_with("\u0085"))
            breakLength = 2;
        if (breakLength > 0) {
            lines.emplace_back();
            i += breakLength;
            continue;
        }
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            // The Control Pictures block holds one symbol per C0 character and DEL.
            const char32_t picture = byte == 0x7F ? 0x2421 : 0x2400 + byte;
            lines.back() += static_cast<char>(0xE0 | (picture >> 12));
            lines.back() += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
            lines.back() += static_cast<char>(0x80 | (picture & 0x3F));
            ++i;
            continue;
        }
        bool reordering = false;
        for (const auto& [mark, name] : reorderingMarks) {
            if (!rest.starts_with(mark)) continue;
            lines.back() += "\u27E8" + std::string(name) + "\u27E9";
            i += mark.size();
            reordering = true;
            break;
        }
        if (!reordering) lines.back() += text[i++];
    }
    return lines;
}

platform::Alert approvalAlert(const MCPApprovalRequest& request) {
    const std::string client =
        oneLine(platform::trimmedWhitespace(request.client), clientNameLimit);
    const bool batch = request.tool == batchTool || !request.steps.empty();
    const std::string details = detailsOf(request);
    std::vector<std::string> buttons = {allowOnceButton};
    if (!batch) buttons.emplace_back(alwaysAllowButton);
    buttons.emplace_back("Deny");
    const int deny = static_cast<int>(buttons.size()) - 1;
    // Deny is the default and the escape button: a stray Return from a user
    // typing elsewhere, or closing the alert, never approves.
    platform::Alert alert{
        "Allow MCP tool " + quoted(request.tool) + "?",
        (client.empty() ? std::string("An MCP client that gave no name")
                        : "The MCP client " + quoted(client)) +
            " wants to run this tool on this computer.\n\n" +
            oneLine(request.summary, summaryLimit) +
            (batch ? "\n\nA batch is asked about every time: \u201CAlways Allow\u201D is not "
                     "offered."
                   : "") +
            "\n\nArguments:" + (details.empty() ? " (none)" : ""),
        std::move(buttons),
        platform::AlertStyle::Warning,
        deny,
        deny};
    alert.details = details;
    alert.inputGuard = approvalInputGuard;
    return alert;
}

platform::Alert alwaysAllowConfirmation(const std::string& tool) {
    const std::string warning =
        isHighRisk(tool)
            ? "Warning: " + quoted(tool) +
                  " lets agents run arbitrary commands and control apps on this computer with "
                  "your full user privileges. Granting it permanently means any connected agent "
                  "can do so without asking you."
            : "Any MCP client connected to Qivra Pro will be able to run " + quoted(tool) +
                  " silently from now on.";
    platform::Alert alert{"Always allow " + quoted(tool) + " for every agent, without asking?",
                          warning + "\n\nYou can change this in Preferences \u2192 Permissions.",
                          {alwaysAllowButton, "Cancel"},
                          platform::AlertStyle::Critical,
                          1,
                          1};
    alert.inputGuard = approvalInputGuard;
    return alert;
}

}  // namespace qivra::remote
