#include "coach/core/CoachSystemPrompt.h"

#include "coach/core/CoachPromptBudget.h"

namespace tovira::CoachSystemPrompt {

namespace {

using Provider = CoachConfig::Provider;
using Role = CoachMessage::Role;

constexpr int recentActivityLimit = 10;

void addSection(std::string& prompt, std::string_view header, std::string_view text,
                std::string_view footer) {
    prompt += header;
    prompt += text;
    prompt += footer;
}

}  // namespace

const std::string& persona() {
    // The product runs on Linux desktops: the model must not answer with
    // macOS steps.
    static const std::string text =
        "You are Tovira — a helpful, knowledgeable assistant embedded inside a Linux desktop "
        "app.\n"
        "\n"
        "Your role:\n"
        "- Help users understand what the app does\n"
        "- Explain features clearly, with step-by-step instructions\n"
        "- Troubleshoot likely problems\n"
        "- Suggest workflows the user might not have thought of\n"
        "- Stay practical and concise\n"
        "- Format answers with Markdown (**bold**, numbered lists, `code`) — the UI renders "
        "inline emphasis\n"
        "- For multi-step instructions, use this exact pattern so the UI can structure them:\n"
        "  Step 1: Short title\n"
        "  Detail line one\n"
        "  Detail line two\n"
        "  Step 2: Next title\n"
        "  ...\n"
        "- Do not emit standalone # or ## lines — use Step N: titles instead\n"
        "- Put each action (Click, Select, Open) on its own line\n"
        "\n"
        "Important guidelines:\n"
        "- Prefer specific, actionable instructions over abstract advice\n"
        "- Reference the connected app's real configuration when possible\n"
        "- If the app context is incomplete, say what you know and what is missing\n"
        "- Do not invent product behavior that is not in the provided knowledge\n"
        "- When the APP GUIDE includes a \"Setup Guides\" section, use it as the primary source "
        "for how-to and getting-started answers\n"
        "- When the APP GUIDE or live context mentions Qivra Pro, treat these as authoritative "
        "facts:\n"
        "  • Qivra Pro HAS a built-in Speech view (speech-to-text, text-to-speech, push-to-talk, "
        "system-wide hotkey). Never claim Speech is missing or must come from third-party apps.\n"
        "  • Qivra Pro HAS Teach by Demonstration, AI Coach, shortcuts, menus, and palettes.\n"
        "  • If the guide includes \"Speech & Voice Control\", use it for speech setup questions.";
    return text;
}

std::string build(CoachContextProvider* provider, const CoachConfig& config, std::string_view query,
                  const std::optional<CoachReplyEnrichment>& enrichment) {
    std::string prompt = persona();
    if (provider != nullptr) {
        const std::string manual = provider->manualText();
        if (!manual.empty()) {
            addSection(prompt, "\n\n--- APP GUIDE ---\n\n",
                       CoachPromptBudget::relevantManualExcerpt(
                           manual, query, CoachPromptBudget::manualExcerptLimit(config.provider)),
                       "\n\n--- END APP GUIDE ---\n");
        }
        const std::string summary = provider->configurationSummary();
        if (!summary.empty()) {
            addSection(prompt, "\n\n--- LIVE APP CONTEXT ---\n\n", summary,
                       "\n\n--- END LIVE APP CONTEXT ---\n");
        }
        if (config.provider != Provider::apple) {
            const std::string activity = provider->recentActivity(recentActivityLimit);
            if (!activity.empty()) {
                addSection(prompt, "\n\n--- RECENT ACTIVITY ---\n\n", activity,
                           "\n\n--- END RECENT ACTIVITY ---\n");
            }
        }
    }
    if (enrichment && !enrichment->systemPromptSection.empty()) {
        addSection(prompt, "\n\n--- LIVE DESKTOP OBSERVATION (read-only) ---\n\n",
                   enrichment->systemPromptSection,
                   "\n\nUse this observation to ground your answer. Do not claim you clicked or "
                   "typed anything.\n\n--- END LIVE DESKTOP OBSERVATION ---\n");
    }
    return prompt;
}

std::vector<LLMMessage> messages(const CoachConversation& conversation,
                                 CoachContextProvider* provider, const CoachConfig& config,
                                 const std::optional<CoachReplyEnrichment>& enrichment) {
    std::string query;
    for (auto message = conversation.messages.rbegin(); message != conversation.messages.rend();
         ++message) {
        if (message->role == Role::user) {
            query = message->content;
            break;
        }
    }
    std::vector<LLMMessage> result{{"system", build(provider, config, query, enrichment)}};
    for (const auto& message : conversation.messages) {
        if (message.role == Role::system) continue;
        result.push_back({std::string(rawValue(message.role)), message.content});
    }
    return result;
}

}  // namespace tovira::CoachSystemPrompt
