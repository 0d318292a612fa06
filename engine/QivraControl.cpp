#include "engine/QVEngine.h"
#include "platform/text/Trim.h"

namespace qivra {

void QVEngine::handleQivraControl(const std::string& command,
                                  const std::optional<std::string>& shortcutName) {
    if (command == "toggleEngine") {
        if (*isRunning)
            stop();
        else
            start();
    } else if (command == "lastAction" || command == "previousAction") {
        // The history is read when the queued step runs, after the current work.
        const std::int64_t index = command == "lastAction" ? 0 : 1;
        d_.loop.post(weakly([index](QVEngine& engine) { engine.rerunHistoryItem(index); }));
    } else if (command == "testEdited") {
        const auto edited = *editedShortcutID;
        if (edited && dataStore->shortcut(*edited))
            runShortcut(*edited);
        else
            reportControlError("Select a shortcut in the editor first.");
    } else if (command == "runByName") {
        const std::string name = platform::trimmedWhitespace(shortcutName.value_or(""));
        if (!name.empty() && !runShortcut(name))
            reportControlError("No shortcut named \u201c" + name + "\u201d.");
    }
}

void QVEngine::rerunHistoryItem(std::int64_t index) {
    const auto item = runHistory_.item(index);
    if (!item) {
        reportControlError(index == 0
                               ? "No recently run shortcut. Run another shortcut first, then try "
                                 "again."
                               : "No previous shortcut.");
        return;
    }
    if (item->kind == ShortcutRunHistory::Item::Case::shortcut) {
        runShortcut(item->id);
        return;
    }
    d_.loop.postAfter(platform::seconds(manualRunDelaySeconds),
                      weakly([id = item->id](QVEngine& engine) { engine.runAction(id); }));
}

void QVEngine::reportControlError(const std::string& text) {
    appendLog(controlSource, text, true, false);
    d_.loop.post(weakly([text](QVEngine& engine) { engine.showControlAlert(text); }));
}

void QVEngine::showControlAlert(const std::string& text) {
    d_.alerts.runModal({controlSource, text, {"OK"}, platform::AlertStyle::Warning});
}

}  // namespace qivra
