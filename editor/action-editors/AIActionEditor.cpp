#include "editor/action-editors/AIActionEditor.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>

#include "coach/core/LLMClient.h"

namespace qivra::editor::AIActionEditor {

namespace {

constexpr std::array<const char*, 3> providers{"openai", "anthropic", "local"};

std::optional<std::int64_t> providerCode(const ActionData& data) {
    const auto found = data.find("provider");
    const auto name = found == data.end() ? std::nullopt : found->second.stringValue();
    for (std::size_t code = 0; code < providers.size(); ++code)
        if (name == providers[code]) return static_cast<std::int64_t>(code);
    return std::nullopt;
}

std::string help(std::optional<std::int64_t> code, const std::string& ollama) {
    if (code == 1)
        return "Sends the prompt to Anthropic. Leave Model blank to use "
               "claude-sonnet-4-20250514. Test shows the reply.";
    if (code == 2)
        return "Sends the prompt to a model on this computer. Leave Endpoint blank to use Ollama "
               "at " +
               ollama + ". Leave Model blank to use gemma3:4b.";
    return "Sends the prompt to OpenAI. Leave Model blank to use gpt-4o-mini. Test shows the "
           "reply.";
}

}  // namespace

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) -> std::optional<ActionData> {
        const auto found = data.find("provider");
        const auto name = found == data.end() ? std::nullopt : found->second.stringValue();
        if (name && !name->empty()) return std::nullopt;
        ActionData written = data;
        written["provider"] = "openai";
        return written;
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        const std::string ollama = tovira::LLMDefaultHosts{}.ollama;
        FormView view;
        view.options =
            forms::options({{0, "OpenAI"}, {1, "Anthropic"}, {2, "Local (Ollama/LM Studio)"}});
        view.picked = providerCode(data);
        view.rows = {view.picked == 2 ? "endpoint" : "apiKey", "model", "systemPrompt", "prompt",
                     "temperature"};
        view.help = help(view.picked, ollama);
        view.values = {
            {"endpoint", ollama + "/api/chat"},
            {"temperature",
             QString::asprintf("%.1f", readDouble(data, "temperature", 0.7)).toStdString()}};
        return view;
    };
    rules.pick = [](ActionData data, std::int64_t code) {
        if (code >= 0 && code < static_cast<std::int64_t>(providers.size()))
            data["provider"] = providers[static_cast<std::size_t>(code)];
        return data;
    };
    return rules;
}

ActionData setTemperature(ActionData data, double value) {
    data["temperature"] = std::clamp(std::round(value * 10) / 10, 0.0, 2.0);
    return data;
}

}  // namespace qivra::editor::AIActionEditor
