#include "engine/PluginRunner.h"

#include "models/commands/ProgramText.h"
#include "platform/text/Trim.h"
#include "platform/time/LocalCalendar.h"
#include "plugins/input-text-scripts/ScriptTemplateReferences.h"

namespace qivra {

namespace {

constexpr std::string_view clipboardTemplate = "{{clipboard}}";
constexpr std::string_view previousResultTemplate = "{{previousResult}}";
constexpr std::string_view dateOpening = "{{date:";
constexpr std::string_view previousResultKey = "_previousResult";

void replaceAll(std::string& text, std::string_view pattern, const std::string& replacement) {
    for (size_t at = text.find(pattern); at != std::string::npos;
         at = text.find(pattern, at + replacement.size()))
        text.replace(at, pattern.size(), replacement);
}

// Expands every "{{date:<format>}}" (a format of one or more characters other
// than braces) with the one instant `now`, so all of them in one text agree.
std::string expandDates(const std::string& text, platform::TimePoint now) {
    std::string out;
    size_t copied = 0;
    for (size_t at = text.find(dateOpening); at != std::string::npos;) {
        const size_t formatStart = at + dateOpening.size();
        const size_t formatEnd = text.find_first_of("{}", formatStart);
        if (formatEnd != std::string::npos && formatEnd > formatStart &&
            text.compare(formatEnd, 2, "}}") == 0) {
            out.append(text, copied, at - copied);
            out += platform::LocalCalendar::format(
                std::string_view(text).substr(formatStart, formatEnd - formatStart), now);
            copied = formatEnd + 2;
            at = text.find(dateOpening, copied);
        } else {
            at = text.find(dateOpening, at + 1);
        }
    }
    if (copied == 0) return text;
    out.append(text, copied);
    return out;
}

}  // namespace

std::string noPluginMessage(const std::string& classKey) {
    return "No plugin registered for class: " + classKey;
}

PluginRunner::PluginRunner(platform::Clipboard& clipboard, const platform::Clock& clock)
    : clipboard_(clipboard), clock_(clock) {}

void PluginRunner::registerPlugin(std::shared_ptr<ActionPlugin> plugin,
                                  const std::string& classKey) {
    plugins_[classKey] = std::move(plugin);
}

ActionPlugin* PluginRunner::plugin(const Action& action) const {
    auto found = plugins_.find(action.pluginClass);
    return found == plugins_.end() ? nullptr : found->second.get();
}

std::optional<std::string> PluginRunner::validate(const Action& action) const {
    if (auto* found = plugin(action)) return found->validate(action.data);
    return noPluginMessage(action.pluginClass);
}

bool PluginRunner::requiresAccessibility(const Action& action) const {
    if (auto* found = plugin(action)) return found->requiresAccessibility(action.data);
    return true;
}

PluginResult PluginRunner::run(const Action& action,
                               const std::optional<std::string>& previousResult,
                               std::stop_token stop) {
    const std::string previous = previousResult.value_or("");
    Action resolved = action;
    resolved.data[std::string(previousResultKey)] = AnyCodable(previous);
    // The program a plugin will run gets references to the values, never
    // the values; every other text gets the values.
    const auto* program = dynamic_cast<const ProgramTextParameters*>(plugin(action));
    std::optional<std::string> programKey;
    if (program)
        for (const auto& key : program->programTextKeys())
            if (auto found = resolved.data.find(key); found != resolved.data.end())
                if (auto text = found->second.stringValue();
                    text && !platform::trimmedWhitespace(*text).empty()) {
                    programKey = key;
                    break;
                }
    for (auto& [key, value] : resolved.data)
        if (key != programKey) value = resolveTemplates(value, previous);
    if (programKey) {
        const auto now = clock_.now();
        const plugins::TemplateValues valueOf =
            [&](std::string_view inner) -> std::optional<std::string> {
            if (inner == "clipboard") return clipboard_.text().value_or("");
            if (inner == "previousResult") return previous;
            // "date:<format>", the one other template the rewriters fill
            return platform::LocalCalendar::format(inner.substr(inner.find(':') + 1), now);
        };
        const auto rewrite = [&] {
            switch (program->programLanguage()) {
                case ProgramTextParameters::Language::shell:
                    return plugins::referencingShellTemplates;
                case ProgramTextParameters::Language::appleScript:
                    return plugins::referencingAppleScriptTemplates;
                case ProgramTextParameters::Language::javaScript:
                    break;
            }
            return plugins::referencingTemplates;
        }();
        auto referenced = rewrite(*resolved.data[*programKey].stringValue(), valueOf);
        resolved.data[*programKey] = AnyCodable(std::move(referenced.text));
        AnyCodable::Dictionary globals;
        for (auto& [name, value] : referenced.globals)
            globals[name] = AnyCodable(std::move(value));
        resolved.data[programTextValuesKey] = AnyCodable(std::move(globals));
    }
    return runRaw(resolved, std::move(stop));
}

PluginResult PluginRunner::runRaw(const Action& action, std::stop_token stop) {
    auto* found = plugin(action);
    if (found == nullptr) return PluginResult::failure(noPluginMessage(action.pluginClass));
    if (willExecute) willExecute();
    PluginResult result = found->execute(action.data, std::move(stop));
    if (didExecute) didExecute();
    return result;
}

AnyCodable PluginRunner::resolveTemplates(const AnyCodable& value,
                                          const std::string& previousResult) {
    if (auto text = value.stringValue()) return AnyCodable(resolveText(*text, previousResult));
    if (auto array = value.arrayValue()) {
        for (auto& element : *array)
            element = resolveTemplates(element, previousResult);
        return AnyCodable(std::move(*array));
    }
    if (auto dictionary = value.dictionaryValue()) {
        for (auto& [key, element] : *dictionary)
            element = resolveTemplates(element, previousResult);
        return AnyCodable(std::move(*dictionary));
    }
    return value;
}

std::string PluginRunner::resolveText(std::string text, const std::string& previousResult) {
    // The clipboard is read only for texts that use it: each read is a hop to
    // the main thread, and the result is the same as reading it every time.
    if (text.find(clipboardTemplate) != std::string::npos)
        replaceAll(text, clipboardTemplate, clipboard_.text().value_or(""));
    replaceAll(text, previousResultTemplate, previousResult);
    if (text.find(dateOpening) == std::string::npos) return text;
    return expandDates(text, clock_.now());
}

}  // namespace qivra
