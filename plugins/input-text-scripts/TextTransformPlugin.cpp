#include "plugins/input-text-scripts/TextTransformPlugin.h"

#include "platform/text/RegularExpression.h"
#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/CommandParameters.h"
#include "plugins/input-text-scripts/TruncatedOutput.h"
#include "plugins/input-text-scripts/TypingTarget.h"

namespace qivra::plugins {

namespace {

constexpr double beforePaste = 0.05;  // seconds
constexpr double afterPaste = 0.25;

std::string noApp(const char* doing) {
    return std::string("No app to ") + doing +
           ". Click into the app with the text you want, then click Test again.";
}

// What the command stored as its transform, for the unknown-transform text.
std::string storedTransform(const AnyCodableMap& data) {
    if (auto raw = firstInteger(data, {"actionType"})) return std::to_string(*raw);
    if (auto name = stringParameter(data, "transform")) return *name;
    return "?";
}

}  // namespace

TextTransformPlugin::TextTransformPlugin(platform::EventLoop& loop, platform::KeySynth& synth,
                                         platform::Workspace& workspace,
                                         const TypingTargetContext& typingTarget,
                                         platform::Clipboard& clipboard,
                                         platform::Accessibility& accessibility)
    : loop_(loop),
      workspace_(workspace),
      typingTarget_(typingTarget),
      clipboard_(clipboard),
      accessibility_(accessibility),
      keys_(clipboard, synth, loop) {}

bool TextTransformPlugin::replacesSelection(const AnyCodableMap& data) {
    if (auto paste = firstFlag(data, {"pasteAfter"})) return *paste;
    return firstFlag(data, {"useClipboard"}).value_or(true);
}

TextTransformPlugin::Source TextTransformPlugin::source(const AnyCodableMap& data) {
    if (firstFlag(data, {"useClipboard"}) == false)
        return {Source::Kind::input, stringParameter(data, "input").value_or("")};
    return {replacesSelection(data) ? Source::Kind::selection : Source::Kind::clipboard, {}};
}

bool TextTransformPlugin::requiresAccessibility(const AnyCodableMap& data) const {
    return replacesSelection(data);
}

std::optional<std::string> TextTransformPlugin::validate(const AnyCodableMap& data) const {
    const auto transform = TextTransforms::resolvedTransform(data);
    if (!transform)
        return "Unknown text transform " + storedTransform(data) +
               ". Choose a transform from the menu.";
    if (TextTransforms::usesPattern(*transform)) {
        const std::string pattern = stringParameter(data, "pattern").value_or("");
        if (pattern.empty())
            return *transform == Transform::regexExtract
                       ? "Enter a regular expression in the Regex pattern field. The first match "
                         "is extracted."
                       : "Enter a regular expression in the Regex pattern field (the Replacement "
                         "may stay empty).";
        auto made = platform::makeRegularExpression(pattern);
        if (auto* fault = std::get_if<std::string>(&made))
            return "The regex pattern “" + pattern + "” is not valid: " + *fault;
    }
    const auto from = source(data);
    if (from.kind == Source::Kind::input && platform::trimmedWhitespace(from.input).empty())
        return "Type the text to transform in the box, or turn on “Use clipboard as input”.";
    return std::nullopt;
}

std::variant<std::string, PluginResult> TextTransformPlugin::captureSelection(
    const std::stop_token& stop) {
    auto copied = keys_.copySelection(
        ClipboardKeystrokes::keyC,
        "The selection was copied but it is not text (an image or file). Qivra can only "
        "transform text.",
        stop);
    if (auto* text = std::get_if<std::string>(&copied); text && text->empty())
        return PluginResult::failure("The selection is empty. Select some text first.");
    return copied;
}

PluginResult TextTransformPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const auto transform = TextTransforms::resolvedTransform(data);
    if (!transform) return PluginResult::failure("Unknown text transform");
    const Source from = source(data);
    const bool replace = replacesSelection(data);
    const bool writeToClipboard = firstFlag(data, {"writeToClipboard"}).value_or(true);

    // The user's clipboard, put back after every route that changed it,
    // unless the command is asked to leave its result there.
    std::optional<platform::ClipboardContents> saved;
    if (replace) {
        if (const auto access = accessibility_.status(); !access.usable())
            return PluginResult::failure(platform::accessibilityRefusal(
                "Accessibility permission is required to replace the selection (Qivra sends Ctrl+C "
                "and Ctrl+V). Turn off “Replace current selection” to transform the clipboard "
                "only.",
                access));
        if (!activateTypingTarget(workspace_, typingTarget_, loop_))
            return PluginResult::failure(noApp(
                from.kind == Source::Kind::selection ? "read the selection from" : "paste into"));
        if (!writeToClipboard) saved = clipboard_.snapshot();
    }

    std::string text;
    switch (from.kind) {
        case Source::Kind::input:
            text = from.input;
            break;
        case Source::Kind::clipboard: {
            auto clipboardText = clipboard_.plainText();
            if (!clipboardText || clipboardText->empty())
                return PluginResult::failure(
                    "The clipboard has no text. Copy some text first, or turn off “Use clipboard "
                    "as input” and type the text to transform.");
            text = std::move(*clipboardText);
            break;
        }
        case Source::Kind::selection: {
            auto captured = captureSelection(stop);
            if (auto* failed = std::get_if<PluginResult>(&captured)) {
                if (saved) clipboard_.restore(*saved);
                return *failed;
            }
            text = std::move(std::get<std::string>(captured));
            break;
        }
    }

    std::string result;
    try {
        result = TextTransforms::transform(text, data, stop);
    } catch (const platform::RegexStopped&) {
        if (saved) clipboard_.restore(*saved);
        return PluginResult::stopped();
    } catch (const TextTransforms::TransformError& error) {
        if (saved) clipboard_.restore(*saved);
        return PluginResult::failure(error.what());
    }
    return deliver(*transform, text, result, replace, writeToClipboard, saved, stop);
}

PluginResult TextTransformPlugin::deliver(Transform transform, const std::string& input,
                                          const std::string& result, bool replace,
                                          bool writeToClipboard,
                                          const std::optional<platform::ClipboardContents>& saved,
                                          const std::stop_token& stop) {
    const std::string title = TextTransforms::title(transform);
    if (!replace) {
        if (!writeToClipboard)
            return PluginResult::successWithOutput(title + " result:\n" +
                                                   truncatedOutput(result, outputLimit));
        clipboard_.setText(result);
        return PluginResult::successWithOutput(title + " result (now on the clipboard):\n" +
                                               truncatedOutput(result, outputLimit));
    }
    clipboard_.setText(result);
    std::optional<PluginResult> pasteFailed;
    bool settled = keys_.pause(beforePaste, stop);
    if (settled) {
        pasteFailed = keys_.postCommandKeystroke(ClipboardKeystrokes::keyV, stop);
        settled = !pasteFailed && keys_.pause(afterPaste, stop);
    }
    if (saved) clipboard_.restore(*saved);
    if (pasteFailed) return *pasteFailed;
    if (!settled) return PluginResult::stopped();
    if (TextTransforms::isCount(transform))
        return PluginResult::successWithOutput(title + ": " + result +
                                               "\n(The number replaced the selection.)");
    if (result == input)
        return PluginResult::successWithOutput(
            title + ": the text was already in that form, nothing changed.\n" +
            truncatedOutput(input, outputLimit));
    return PluginResult::success();
}

}  // namespace qivra::plugins
