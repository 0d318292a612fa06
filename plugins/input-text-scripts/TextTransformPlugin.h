#pragma once

#include <optional>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "models/commands/TypingTargetContext.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"
#include "plugins/input-text-scripts/ClipboardKeystrokes.h"
#include "plugins/input-text-scripts/TextTransforms.h"

namespace qivra::plugins {

// "TextTransformAction": applies one text transform to a typed text, the
// front application's selection or the clipboard, and pastes the result over
// the selection, leaves it on the clipboard or only reports it. Keeps no
// state.
class TextTransformPlugin final : public ActionPlugin {
public:
    using Transform = TextTransforms::Transform;

    struct Source {
        enum class Kind { input, selection, clipboard };
        Kind kind = Kind::selection;
        std::string input;  // the typed text, for `input`
    };

    static constexpr const char* className = "TextTransformAction";
    static constexpr std::size_t outputLimit = 400;

    TextTransformPlugin(platform::EventLoop& loop, platform::KeySynth& synth,
                        platform::Workspace& workspace, const TypingTargetContext& typingTarget,
                        platform::Clipboard& clipboard, platform::Accessibility& accessibility);

    std::string_view pluginClass() const override { return className; }
    bool postsInput() const override { return true; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap& data) const override;

    static Source source(const AnyCodableMap& data);
    // Whether the result replaces the selection.
    static bool replacesSelection(const AnyCodableMap& data);

private:
    std::variant<std::string, PluginResult> captureSelection(const std::stop_token& stop);
    PluginResult deliver(Transform transform, const std::string& input, const std::string& result,
                         bool replace, bool writeToClipboard,
                         const std::optional<platform::ClipboardContents>& saved,
                         const std::stop_token& stop);

    platform::EventLoop& loop_;
    platform::Workspace& workspace_;
    const TypingTargetContext& typingTarget_;
    platform::Clipboard& clipboard_;
    platform::Accessibility& accessibility_;
    ClipboardKeystrokes keys_;
};

}  // namespace qivra::plugins
