#include "engine/URLSchemeHandler.h"

#include "platform/log/SystemLog.h"

namespace qivra {

std::string URLSchemeHandler::printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) continue;
        // C1 controls (U+0080–U+009F) are written 0xC2 0x80–0x9F.
        if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::optional<std::variant<std::string, EntityID>> URLSchemeHandler::runRequest(
    const QivraLink& link) {
    if (link.items.empty()) return std::nullopt;
    if (auto name = link.first("name")) return *name;
    const auto id = link.first("id");
    if (!id || id->empty()) return std::nullopt;
    if (const auto parsed = parseLinkShortcutID(*id)) return *parsed;
    return std::nullopt;
}

bool URLSchemeHandler::handle(std::string_view url) {
    const auto link = parseQivraLink(url);
    if (!link) return false;
    if (link->host == "editor") {
        if (onOpenEditor) onOpenEditor(std::string(url));
        return true;
    }
    if (link->host == "run") {
        handleRun(*link);
        return true;
    }
    if (link->host == "start" || link->host == "stop") {
        const bool start = link->host == "start";
        authorize(link->first("token"), start ? startDescription : stopDescription, [this, start] {
            const auto& act = start ? onStart : onStop;
            if (act) act();
        });
        return true;
    }
    return false;
}

void URLSchemeHandler::handleRun(const QivraLink& link) {
    const auto request = runRequest(link);
    if (!request) return;
    // Resolved first, so the prompt names the shortcut that runs, and a link
    // that selects nothing asks nothing.
    std::optional<RunTarget> target;
    if (const auto* name = std::get_if<std::string>(&*request)) {
        if (resolveName) target = resolveName(*name);
    } else if (resolveID) {
        target = resolveID(std::get<EntityID>(*request));
    }
    if (!target) return;
    authorize(link.first("token"), "run shortcut \"" + printable(target->name) + "\"",
              [this, id = target->id] {
                  if (onRunByID) onRunByID(id);
              });
}

void URLSchemeHandler::authorize(std::optional<std::string> token, std::string description,
                                 std::function<void()> act) {
    auto decide = [this, alive = std::weak_ptr(alive_), description = std::move(description),
                   act = std::move(act)](bool valid) {
        if (alive.expired()) return;
        if (valid) return act();
        if (onConfirmRun) {
            onConfirmRun(description, [act](bool allowed) {
                if (allowed) act();
            });
            return;
        }
        platform::systemLog("[URLScheme] Blocked qivra:// request to " + description +
                            " — missing or invalid token");
    };
    checkToken(std::move(token), std::move(decide));
}

void URLSchemeHandler::checkToken(std::optional<std::string> token,
                                  std::function<void(bool valid)> done) const {
    if (!token || token->empty() || !checkToken_) return done(false);
    checkToken_(std::move(token), std::move(done));
}

}  // namespace qivra
