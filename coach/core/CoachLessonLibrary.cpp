#include "coach/core/CoachLessonLibrary.h"

namespace tovira::CoachLessonLibrary {

namespace {

using Line = CoachLesson::Line;
using Kind = CoachLesson::Line::Kind;

Line numbered(std::string text) {
    return {std::move(text), Kind::numbered};
}
Line bullet(std::string text) {
    return {std::move(text), Kind::bullet};
}
CoachLesson::Block steps(std::string title, std::vector<Line> lines) {
    return CoachLesson::Block::stepGroup({std::move(title), std::move(lines)});
}

}  // namespace

CoachLesson speechSetup() {
    CoachLesson lesson;
    lesson.style = CoachLesson::Style::info;
    lesson.title = "Set Up Speech";
    lesson.subtitle = "Voice input, spoken replies, and a system-wide listen hotkey";
    lesson.summary =
        "Open Speech in the sidebar, grant three permissions, then test hold-to-talk or "
        "Super+Alt+Space.";
    lesson.blocks = {
        steps("Open the Speech view",
              {numbered("In the editor sidebar, click **Speech** (waveform icon)."),
               numbered("The top bar shows permission indicators — green = granted, orange = "
                        "needed.")}),
        // Linux has no privacy panes for these: the desktop's sound settings
        // pick the microphone, and the hotkey needs an X11 session.
        steps("Grant permissions",
              {numbered("**Microphone** — Settings → Sound → Input: choose your microphone and "
                        "make sure it is not muted"),
               numbered("**Speech Recognition** — nothing to grant on Linux; Qivra Pro runs the "
                        "recognizer you choose in Preferences → Speech"),
               numbered("**Accessibility** — required for the system-wide hotkey: an X11 session "
                        "(not Wayland) with the accessibility bus on"),
               bullet("Click **Allow** in the Speech view or approve each desktop prompt.")}),
        steps("Test listening",
              {numbered("Press and hold **Hold to talk** — red while listening, transcribes on "
                        "release."),
               numbered(
                   "Optional: enable the hotkey (default **Super+Alt+Space**) — tap once to start, "
                   "tap again to stop.")}),
        steps("Tune settings (optional)",
              {numbered("Open **Preferences → Speech** (the ⚡ tray icon → Preferences)."),
               numbered("Choose:"),
               bullet("**STT Provider** — Whisper (offline) or a cloud service with your API key"),
               bullet("**TTS Voice** — any installed voice"),
               bullet("**Speech Rate** — default 180 wpm")}),
        CoachLesson::Block::callout({"Verification",
                                     "Press **Super+Alt+Space** (or hold **Hold to talk**) and say "
                                     "a short phrase — it should "
                                     "appear in the conversation log.",
                                     CoachLesson::Callout::Tone::verification}),
    };
    lesson.suggestions = {"What permissions do I need for voice?", "How do I test speech safely?",
                          "What is Teach in Qivra?"};
    lesson.canvasPoster = CoachLesson::CanvasPoster{
        "Speech Setup",
        {"Open Speech in the editor sidebar",
         "Grant Microphone, Speech Recognition, and Accessibility",
         "Test hold-to-talk or the Super+Alt+Space hotkey",
         "Optional: tune voice and STT in Preferences → Speech"},
        "Say a short phrase — it should appear in the Speech conversation log."};
    return lesson;
}

}  // namespace tovira::CoachLessonLibrary
