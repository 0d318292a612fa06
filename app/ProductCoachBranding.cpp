#include "app/ProductCoachBranding.h"

namespace qivra::app {

tovira::CoachBranding productCoachBranding() {
    return {"Qivra Pro",
            "Qivra Pro AI Coach",
            "Your personal Qivra expert. Ask about shortcuts, triggers, actions, automation, or "
            "troubleshooting.",
            {"How do I create a shortcut that opens my morning apps?",
             "My hotkey isn't working \u2014 what should I check?",
             "How do I run a shell command from a hotkey?",
             "How do I connect an AI to control my computer?"},
            "Ask anything about Qivra Pro...",
            "Choose a provider in Preferences \u2192 AI Coach and type its key, or use a model "
            "on this computer with Local (Ollama). Until then the coach cannot answer."};
}

}  // namespace qivra::app
