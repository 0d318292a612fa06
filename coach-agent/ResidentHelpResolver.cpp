#include "coach-agent/ResidentHelpResolver.h"

#include "models/text/LocalizedContains.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"

namespace qivra::ResidentHelpResolver {

namespace {

// The marker the product's own help panel carries in its help text.
constexpr const char* ownPanelMarker = "Duvodudi Rudure:";
constexpr std::size_t detailLimit = 3;

bool blank(const std::optional<std::string>& text) {
    return !text || platform::trimmedWhitespace(*text).empty();
}

}  // namespace

std::optional<PointerHelpFocus> resolve(const std::optional<PointerHelpFocus>& localFocus,
                                        const std::optional<GlobalUIObservation>& observation) {
    if (localFocus && (localFocus->state == PointerHelpFocus::State::recent ||
                       !localFocus->target.identifier.starts_with("area.")))
        return localFocus;
    if (observation)
        if (auto built = target(*observation))
            return PointerHelpFocus{std::move(*built), PointerHelpFocus::State::current};
    return localFocus;
}

std::optional<PointerHelpTarget> target(const GlobalUIObservation& o) {
    if (o.help && localizedCaseInsensitiveContains(*o.help, ownPanelMarker)) return std::nullopt;
    if (blank(o.title) && blank(o.elementDescription) && blank(o.value) && blank(o.identifier) &&
        blank(o.help))
        return std::nullopt;
    const std::string role = o.roleLabel();
    const std::string roleWords = platform::lowercased(role);
    std::vector<std::string> details;
    if (o.help && !o.help->empty()) details.push_back(*o.help);
    details.push_back("Control type: " + role);
    if (o.windowTitle && !o.windowTitle->empty()) details.push_back("Window: " + *o.windowTitle);
    if (!o.path.empty()) {
        std::string location = "Location: ";
        for (std::size_t i = 0; i < o.path.size(); ++i)
            location += (i ? " > " : "") + o.path[i];
        details.push_back(std::move(location));
    }
    if (details.size() > detailLimit) details.resize(detailLimit);
    const std::string title = o.displayTitle();
    return PointerHelpTarget{"accessibility." + o.verbalElementFingerprint(), title,
                             "This is a " + roleWords + " in " + o.appName + ".", details,
                             "Explain the " + title + " " + roleWords + " in " + o.appName +
                                 ", what it does, and when I would use it"};
}

}  // namespace qivra::ResidentHelpResolver
