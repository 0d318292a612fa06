#include "plugins/apps-windows-ui/ui-elements/ElementSearch.h"

#include <algorithm>
#include <filesystem>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"
#include "plugins/apps-windows-ui/ui-elements/InterfacePlugin.h"
#include "plugins/apps-windows-ui/ui-elements/SearchTexts.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

using platform::AXElement;

namespace {

// The applications the fallbacks look for: the other system's, then the
// Linux desktops' counterparts.
const std::vector<std::string> textEditors{"com.apple.TextEdit", "org.gnome.TextEditor",
                                           "org.gnome.gedit", "org.kde.kwrite"};
const std::vector<std::string> calculators{"com.apple.calculator", "org.gnome.Calculator",
                                           "org.kde.kcalc"};
const std::vector<std::string> settingsIDs{
    "com.apple.systempreferences", "com.apple.Preferences", "org.gnome.Settings",
    "gnome-control-center",        "systemsettings",        "org.kde.systemsettings",
    "xfce-settings-manager"};
// What GNOME, KDE Plasma and Xfce call their settings applications.
const std::vector<std::string> settingsNames{"Settings", "System Settings", "Settings Manager"};

// Ancestors remembered per search for their nearby texts.
constexpr std::size_t rememberedAncestors = 256;

bool listed(const std::vector<std::string>& list, const std::optional<std::string>& item) {
    return item && std::find(list.begin(), list.end(), *item) != list.end();
}

bool isTextLike(const std::string& role, const std::string& subrole) {
    return role == "AXTextField" || role == "AXSearchField" || role == "AXComboBox" ||
           subrole == "AXSearchField";
}

bool roleMatches(const std::string& role, const std::string& wanted) {
    if (role == wanted) return true;
    if (wanted == "AXTextField") return role == "AXComboBox" || role == "AXSearchField";
    if (wanted == "AXCheckBox") return role == "AXSwitch";
    if (wanted == "AXRadioButton") return role == "AXRadioGroup";
    if (wanted == "AXSlider") return role == "AXValueIndicator";
    return false;
}

bool isToggleRole(const std::string& role, const std::string& subrole) {
    return role == "AXCheckBox" || role == "AXSwitch" || subrole == "AXSwitch" ||
           subrole == "AXToggle" || subrole == "AXCheckBox";
}

bool isLive(const platform::RunningApplication& application) {
    return !application.terminated;
}

}  // namespace

ElementSearch::ElementSearch(platform::Accessibility& accessibility, platform::Workspace& workspace,
                             FrontApplicationRecord& record)
    : ax_(accessibility),
      cached_(accessibility),
      reads_(&ax_),
      workspace_(workspace),
      record_(record) {}

ElementSearch::Criteria ElementSearch::criteria(const AnyCodableMap& data) {
    Criteria criteria;
    if (const auto role = firstString(data, {"role", "Role"}))
        criteria.role = InterfacePlugin::normalizedRole(*role);
    else
        criteria.role = InterfacePlugin::normalizedRole(
            InterfacePlugin::defaultRole(InterfacePlugin::resolvedActionType(data)));
    criteria.title = firstString(data, {"title", "Title"}).value_or("");
    criteria.identifier = firstString(data, {"identifier", "Identifier"}).value_or("");
    return criteria;
}

std::optional<platform::RunningApplication> ElementSearch::runningApplication(
    const std::string& query) const {
    const std::string name = std::filesystem::path(query).stem().string();
    for (const auto& application : workspace_.runningApplications()) {
        if (!isLive(application)) continue;
        const auto& path = application.bundlePath;
        if ((path && path->starts_with(query)) || application.localizedName == name ||
            application.bundleIdentifier == query)
            return application;
    }
    return std::nullopt;
}

std::optional<platform::RunningApplication> ElementSearch::targetApplication(
    const AnyCodableMap& data) {
    const std::string path = platform::trimmedWhitespace(
        firstString(data, {"applicationPath", "Application"}).value_or(""));
    if (!path.empty()) return runningApplication(path);
    return frontUserApplication(workspace_, record_);
}

bool ElementSearch::isSystemSettingsApp(const platform::RunningApplication& application) {
    return listed(settingsIDs, application.bundleIdentifier) ||
           listed(settingsNames, application.localizedName);
}

std::optional<platform::RunningApplication> ElementSearch::firstRunning(
    const std::vector<std::string>& bundleIDs) const {
    for (const auto& application : workspace_.runningApplications())
        if (isLive(application) && listed(bundleIDs, application.bundleIdentifier))
            return application;
    return std::nullopt;
}

AXElement ElementSearch::findElement(const AnyCodableMap& data) {
    return findElement(data, targetApplication(data));
}

AXElement ElementSearch::findElement(const AnyCodableMap& data,
                                     const std::optional<platform::RunningApplication>& target) {
    const std::lock_guard lock(searching_);
    cachedVisited_ = freshVisited_ = 0;
    ancestors_.clear();
    readAhead_.clear();
    if (!target) return nullptr;
    const Criteria wanted = criteria(data);
    if (wanted.role.empty() && wanted.title.empty() && wanted.identifier.empty()) return nullptr;
    if (const AXElement root = ax_.applicationElement(target->pid)) {
        if (auto found = focusedFieldMatch(root, wanted)) return found;
    }
    if (auto found = searchApplication(target->pid, wanted)) return found;
    if (isFindQuery(wanted.title) || isSpellingOrWrapQuery(wanted.title)) {
        if (!listed(textEditors, target->bundleIdentifier))
            if (const auto editor = firstRunning(textEditors))
                if (auto found = searchWindows(editor->pid, wanted)) return found;
    }
    if (isCalculatorQuery(wanted.title) && !listed(calculators, target->bundleIdentifier))
        if (const auto calculator = firstRunning(calculators))
            if (auto found = searchApplication(calculator->pid, wanted)) return found;
    if (isOutputVolumeQuery(wanted.title)) {
        for (const auto& application : workspace_.runningApplications())
            if (isLive(application) && isSystemSettingsApp(application)) {
                if (application.pid != target->pid)
                    if (auto found = searchApplication(application.pid, wanted)) return found;
                break;
            }
        return searchSoundWindows(wanted);
    }
    return nullptr;
}

std::string ElementSearch::text(const AXElement& element, const char* attribute) {
    return axStringAttribute(*reads_, element, attribute).value_or("");
}

AXElement ElementSearch::focusedFieldMatch(const AXElement& root, const Criteria& criteria) {
    AXElement focused = axElementAttribute(ax_, root, "AXFocusedUIElement");
    if (!focused) return nullptr;
    const std::string role = text(focused, "AXRole");
    const std::string subrole = text(focused, "AXSubrole");
    if (!isTextLike(role, subrole)) return nullptr;
    if (!criteria.role.empty() && !roleMatches(role, criteria.role) && subrole != "AXSearchField")
        return nullptr;
    if (criteria.title.empty()) return focused;
    if (elementMatches(focused, criteria)) return focused;
    if (subrole == "AXSearchField" || role == "AXSearchField") return focused;
    return nullptr;
}

void ElementSearch::readAhead(std::int32_t pid, const AXElement& application) {
    if (!application || std::find(readAhead_.begin(), readAhead_.end(), pid) != readAhead_.end())
        return;
    readAhead_.push_back(pid);
    ax_.readAhead(application, nodeBudget, depthBudget);
}

AXElement ElementSearch::searchApplication(std::int32_t pid, const Criteria& criteria) {
    const AXElement root = ax_.applicationElement(pid);
    if (!root) return nullptr;
    readAhead(pid, root);
    std::vector<AXElement> roots;
    if (auto window = axElementAttribute(ax_, root, "AXFocusedWindow")) roots.push_back(window);
    if (auto window = axElementAttribute(ax_, root, "AXMainWindow")) roots.push_back(window);
    for (auto& window : axElementArray(ax_, root, "AXWindows"))
        roots.push_back(std::move(window));
    roots.push_back(root);
    if (isOutputVolumeQuery(criteria.title)) {
        std::vector<std::pair<int, AXElement>> scored;
        for (auto& window : roots) {
            const std::string title = platform::lowercased(text(window, "AXTitle"));
            const int score = title.find("sound") != std::string::npos ? 2
                              : title.find("settings") != std::string::npos ||
                                      title.find("preferences") != std::string::npos
                                  ? 1
                                  : 0;
            scored.emplace_back(score, std::move(window));
        }
        std::stable_sort(scored.begin(), scored.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        roots.clear();
        for (auto& [score, window] : scored)
            roots.push_back(std::move(window));
    }
    std::vector<const platform::AXElementData*> searched;
    for (const auto& window : roots) {
        if (std::find(searched.begin(), searched.end(), window.get()) != searched.end()) continue;
        searched.push_back(window.get());
        if (auto found = searchTree(window, criteria, depthBudget)) return found;
    }
    return nullptr;
}

AXElement ElementSearch::searchWindows(std::int32_t pid, const Criteria& criteria) {
    const AXElement root = ax_.applicationElement(pid);
    readAhead(pid, root);
    for (const auto& window : axElementArray(ax_, root, "AXWindows"))
        if (auto found = searchTree(window, criteria, depthBudget)) return found;
    return nullptr;
}

AXElement ElementSearch::searchTree(const AXElement& root, const Criteria& criteria, int depth) {
    reads_ = &cached_;
    AXElement found = walk(root, criteria, depth);
    reads_ = &ax_;
    if (found) return found;
    return walk(root, criteria, depth);
}

AXElement ElementSearch::walk(const AXElement& element, const Criteria& criteria, int depth) {
    int& visited = reads_ == &ax_ ? freshVisited_ : cachedVisited_;
    if (depth <= 0 || visited >= nodeBudget) return nullptr;
    ++visited;
    if (elementMatches(element, criteria) && matchesAfresh(element, criteria)) return element;
    for (const auto& child : axElementArray(*reads_, element, "AXChildren")) {
        if (visited >= nodeBudget) return nullptr;
        if (auto found = walk(child, criteria, depth - 1)) return found;
    }
    return nullptr;
}

bool ElementSearch::matchesAfresh(const AXElement& element, const Criteria& criteria) {
    if (reads_ == &ax_) return true;
    platform::Accessibility* const walking = reads_;
    reads_ = &ax_;
    const bool matches = elementMatches(element, criteria);
    reads_ = walking;
    return matches;
}

AXElement ElementSearch::searchSoundWindows(const Criteria& criteria) {
    for (const auto& application : workspace_.runningApplications()) {
        if (!isLive(application) ||
            application.activationPolicy != platform::ActivationPolicy::Regular)
            continue;
        const AXElement root = ax_.applicationElement(application.pid);
        for (const auto& window : axElementArray(ax_, root, "AXWindows")) {
            if (platform::lowercased(text(window, "AXTitle")).find("sound") == std::string::npos)
                continue;
            readAhead(application.pid, root);
            return searchTree(window, criteria, depthBudget);
        }
    }
    return nullptr;
}

bool ElementSearch::elementMatches(const AXElement& element, const Criteria& criteria) {
    if (axIsHidden(*reads_, element)) return false;
    const std::string role = text(element, "AXRole");
    const std::string subrole = text(element, "AXSubrole");
    if (!criteria.role.empty() && !roleMatches(role, criteria.role) && subrole != "AXSearchField")
        return false;
    if (!criteria.identifier.empty() && text(element, "AXIdentifier") != criteria.identifier)
        return false;
    if (criteria.title.empty()) return true;
    const std::string& title = criteria.title;

    std::vector<std::string> texts = labelTexts(element);
    if (role == "AXButton" || role == "AXPopUpButton" || role == "AXRadioButton")
        if (auto value = text(element, "AXValue"); !value.empty()) texts.push_back(value);
    if (textsMatch(texts, title)) return true;

    const bool labelled = isToggleRole(role, subrole) || role == "AXButton" ||
                          role == "AXPopUpButton" || isTextLike(role, subrole);
    if (labelled && textsMatch(nearbyTexts(element), title)) return true;
    if ((role == "AXSlider" || role == "AXValueIndicator" || subrole == "AXSlider") &&
        sliderLabelMatches(element, title))
        return true;
    if (isFindQuery(title) && isTextLike(role, subrole)) {
        if (subrole == "AXSearchField" || role == "AXSearchField") return true;
        auto all = labelTexts(element);
        for (auto& nearby : nearbyTexts(element))
            all.push_back(std::move(nearby));
        return textsMatch(all, "find") || textsMatch(all, "search");
    }
    return false;
}

std::vector<std::string> ElementSearch::labelTexts(const AXElement& element) {
    std::vector<std::string> texts;
    const auto add = [&](const AXElement& from, const char* attribute) {
        if (auto value = text(from, attribute); !value.empty()) texts.push_back(std::move(value));
    };
    for (const char* attribute : {"AXTitle", "AXDescription", "AXHelp", "AXPlaceholderValue",
                                  "AXIdentifier", "AXRoleDescription"})
        add(element, attribute);
    if (const AXElement label = axElementAttribute(*reads_, element, "AXTitleUIElement")) {
        add(label, "AXTitle");
        add(label, "AXValue");
    }
    if (const AXElement parent = axElementAttribute(*reads_, element, "AXParent")) {
        add(parent, "AXTitle");
        add(parent, "AXDescription");
    }
    return texts;
}

const std::vector<std::string>& ElementSearch::ancestorTexts(const AXElement& ancestor) {
    for (const auto& known : ancestors_)
        if (known.reads == reads_ && ax_.sameElement(known.ancestor, ancestor)) return known.texts;
    if (ancestors_.size() >= rememberedAncestors) ancestors_.clear();
    std::vector<std::string> texts = labelTexts(ancestor);
    for (const auto& child : axElementArray(*reads_, ancestor, "AXChildren")) {
        const std::string role = text(child, "AXRole");
        if (role != "AXStaticText" && role != "AXHeading" && role != "AXTextField") continue;
        for (const char* attribute : {"AXValue", "AXTitle"})
            if (auto value = text(child, attribute); !value.empty())
                texts.push_back(std::move(value));
    }
    ancestors_.push_back({reads_, ancestor, std::move(texts)});
    return ancestors_.back().texts;
}

std::vector<std::string> ElementSearch::nearbyTexts(const AXElement& element) {
    std::vector<std::string> texts;
    AXElement at = element;
    for (int level = 0; level < 2; ++level) {
        at = axElementAttribute(*reads_, at, "AXParent");
        if (!at) break;
        const auto& shared = ancestorTexts(at);
        texts.insert(texts.end(), shared.begin(), shared.end());
    }
    return texts;
}

bool ElementSearch::sliderLabelMatches(const AXElement& element, const std::string& title) {
    const auto nearby = nearbyTexts(element);
    if (textsMatch(nearby, title)) return true;
    if (!isOutputVolumeQuery(title)) return false;
    const auto labels = labelTexts(element);
    if (textsMatch(nearby, "volume") || textsMatch(labels, "volume")) return true;
    if (foldedTitle(title).find("output") != std::string::npos && textsMatch(nearby, "output"))
        return true;
    for (const auto* list : {&labels, &nearby})
        for (const auto& item : *list) {
            const std::string folded = foldedTitle(item);
            if (platform::hasMoreGraphemesThan(folded, 1) &&
                folded.find("slider") == std::string::npos)
                return false;
        }
    return true;
}

}  // namespace qivra::plugins
