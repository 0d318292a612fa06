// The engine's side of `qivra://` links: which shortcut a link selects, the
// run itself, start, stop, the editor and the user's permission.
#include "engine/QVEngine.h"
#include "models/store/RecordLookup.h"

namespace qivra {

void QVEngine::installLinkCallbacks() {
    std::weak_ptr<QVEngine> weak = weak_from_this();
    // The first shortcut whose name contains the text, ignoring case; an
    // empty text selects none.
    urlHandler_.resolveName =
        [weak](const std::string& text) -> std::optional<URLSchemeHandler::RunTarget> {
        const auto engine = weak.lock();
        if (!engine || text.empty()) return std::nullopt;
        if (const auto* shortcut = store::firstNameContaining(engine->dataStore->shortcuts, text))
            return URLSchemeHandler::RunTarget{shortcut->id, shortcut->name};
        return std::nullopt;
    };
    urlHandler_.resolveID = [weak](EntityID id) -> std::optional<URLSchemeHandler::RunTarget> {
        const auto engine = weak.lock();
        if (!engine) return std::nullopt;
        if (const auto shortcut = engine->dataStore->shortcut(id))
            return URLSchemeHandler::RunTarget{shortcut->id, shortcut->name};
        return std::nullopt;
    };
    // Straight to the executor: active or not, engine running or not, no
    // "Triggered" entry and no accessibility check.
    urlHandler_.onRunByID = [weak](EntityID id) {
        const auto engine = weak.lock();
        if (!engine) return;
        if (auto shortcut = engine->dataStore->shortcut(id))
            engine->executor().execute(*shortcut, engine->dataStoreSnapshot()->actions);
    };
    urlHandler_.onStart = [weak] {
        if (auto engine = weak.lock()) engine->start();
    };
    urlHandler_.onStop = [weak] {
        if (auto engine = weak.lock()) engine->stop();
    };
    // The editor takes the link up from the centre when it opens on the notice.
    urlHandler_.onOpenEditor = [links = d_.editorLinks, &loop = d_.loop,
                                &notifications = d_.notifications](const std::string& url) {
        if (!links) return;
        loop.post([links, &notifications, command = EditorDeepLinkCommand::from(url)] {
            links->queue(command);
            notifications.post(qvOpenEditorRequested);
        });
    };
    urlHandler_.onConfirmRun = [weak, &loop = d_.loop](const std::string& description,
                                                       std::function<void(bool)> completion) {
        loop.post([weak, description, completion = std::move(completion)] {
            const auto engine = weak.lock();
            if (!engine) return;
            const int answer = engine->d_.alerts.runModal(
                {"Allow external link to control Qivra?",
                 "An external app or page asked Qivra to " + description + ". Allow this?",
                 {"Allow", "Deny"},
                 platform::AlertStyle::Warning,
                 0,
                 1});
            completion(answer == 0);
        });
    };
}

}  // namespace qivra
