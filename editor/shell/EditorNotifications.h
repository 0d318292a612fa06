#pragma once

namespace qivra::editor {

// The editor's notification names, posted on the process's notification
// center with no object. The engine and the application post and observe
// the first two by the same literal strings. User-info values are typed:
// observers read them with platform::textValue / flagValue, which treat a
// value of another type as missing.
namespace EditorNotifications {
// Optional text "auxSection": "log" or "security".
inline constexpr const char* openEditorRequested = "qvOpenEditorRequested";
inline constexpr const char* editorGuideUpdated = "qvEditorGuideUpdated";
inline constexpr const char* deleteSelected = "qvDeleteSelected";
inline constexpr const char* editSelected = "qvEditSelected";
inline constexpr const char* duplicateSelected = "qvDuplicateSelected";
inline constexpr const char* exportSelected = "qvExportSelected";
// Texts "appName" and "recommendedHotkey" (empty when there is none).
inline constexpr const char* guideCreateLaunchShortcutDraft = "qvGuideCreateLaunchShortcutDraft";
inline constexpr const char* saveAndActivateRequested = "qvSaveAndActivateRequested";
// Text "prompt".
inline constexpr const char* coachPromptRequested = "qvCoachPromptRequested";
inline constexpr const char* checkForUpdatesRequested = "qvCheckForUpdatesRequested";
// Flag "enabled"; any other value changes nothing.
inline constexpr const char* automaticUpdatesChanged = "qvAutomaticUpdatesChanged";
}  // namespace EditorNotifications

}  // namespace qivra::editor
