#include "app/ProductCoachBranding.h"

namespace qivra::app {

tovira::CoachBranding productCoachBranding() {
    return {"Qivra Pro",
            "Qivra Pro AI Coach",
            "Your personal Qivra expert. Ask about shortcuts, triggers, actions, automation, or "
            "troubleshooting.",
            {"How do I create a shortcut that opens my morning apps?",
             "My hotkey isn't working \u2014 what should I check?",
             "What's the best way to automate Photoshop with Qivra?",
             "How do I connect an AI to control my computer?"},
            "Ask anything about Qivra Pro...",
            "Set up your AI provider key in Preferences \u2192 AI Coach, or point Qivra at a local "
            "model."};
}

}  // namespace qivra::app
