#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "models/AnyCodable.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/CachedReads.h"
#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"

namespace qivra::plugins {

// Finds one control in another application's accessibility tree from the
// loose hints of a UI-element command: a role, a title and an identifier.
// The target application's focused text field comes first, then its
// windows (focused, main, all, the application itself) walked depth-first;
// then the text editor's Find field, the calculator's keys and the sound
// settings' slider when the title asks for them.
//
// A tree is walked twice at most: first with the reads the accessibility
// backend remembers (cheap; an element found so is read afresh and taken
// only when it still matches), then, when that finds nothing, reading
// everything afresh, as what was remembered may be out of date. Before the
// first walk of an application the backend reads its whole tree ahead in one
// go where it can, so even the first search of an application walks cheaply.
//
// Every walk stops 32 levels down, and one search looks at no more than
// `nodeBudget` elements in all in each kind of walk, so a huge or endless
// tree (a browser's, a cycle in a broken one) ends in "not found" instead of
// holding the main thread.
//
// Threads: targetApplication, and findElement with its data alone, on the
// main thread (they read the front-application record); findElement with a
// target on any thread but the main one (it waits on the Accessibility
// seam), one search at a time; runningApplication on any.
class ElementSearch {
public:
    static constexpr int depthBudget = 32;
    static constexpr int nodeBudget = 20000;

    // What a search looks for; an empty field means any.
    struct Criteria {
        std::string role, title, identifier;
    };

    ElementSearch(platform::Accessibility& accessibility, platform::Workspace& workspace,
                  FrontApplicationRecord& record);

    platform::AXElement findElement(const AnyCodableMap& data);
    platform::AXElement findElement(const AnyCodableMap& data,
                                    const std::optional<platform::RunningApplication>& target);
    static Criteria criteria(const AnyCodableMap& data);
    std::optional<platform::RunningApplication> targetApplication(const AnyCodableMap& data);
    // The first live application whose bundle path is or begins with
    // `query`, whose name is the query's file name without extension, or
    // whose bundle identifier is `query`; exact comparisons.
    std::optional<platform::RunningApplication> runningApplication(const std::string& query) const;
    // Whether `application` is the desktop's settings application (GNOME's,
    // KDE Plasma's or Xfce's, by desktop ID or exact name).
    static bool isSystemSettingsApp(const platform::RunningApplication& application);

    // Elements the last search looked at, in walks of both kinds.
    int visited() const { return cachedVisited_ + freshVisited_; }

private:
    platform::AXElement focusedFieldMatch(const platform::AXElement& root,
                                          const Criteria& criteria);
    // Lets the backend read the tree of the application `pid` ahead, once a search.
    void readAhead(std::int32_t pid, const platform::AXElement& application);
    platform::AXElement searchApplication(std::int32_t pid, const Criteria& criteria);
    platform::AXElement searchTree(const platform::AXElement& root, const Criteria& criteria,
                                   int depth);
    platform::AXElement walk(const platform::AXElement& element, const Criteria& criteria,
                             int depth);
    bool matchesAfresh(const platform::AXElement& element, const Criteria& criteria);
    platform::AXElement searchWindows(std::int32_t pid, const Criteria& criteria);
    platform::AXElement searchSoundWindows(const Criteria& criteria);
    bool elementMatches(const platform::AXElement& element, const Criteria& criteria);
    std::vector<std::string> labelTexts(const platform::AXElement& element);
    std::vector<std::string> nearbyTexts(const platform::AXElement& element);
    // An ancestor's share of nearby texts, remembered for one search.
    const std::vector<std::string>& ancestorTexts(const platform::AXElement& ancestor);
    bool sliderLabelMatches(const platform::AXElement& element, const std::string& title);
    std::string text(const platform::AXElement& element, const char* attribute);
    std::optional<platform::RunningApplication> firstRunning(
        const std::vector<std::string>& bundleIDs) const;

    struct AncestorTexts {
        const platform::Accessibility* reads;
        platform::AXElement ancestor;
        std::vector<std::string> texts;
    };

    platform::Accessibility& ax_;
    platform::CachedReads cached_;
    // Where the element tests read: `ax_`, or `cached_` during a cheap walk.
    platform::Accessibility* reads_;
    platform::Workspace& workspace_;
    FrontApplicationRecord& record_;
    std::mutex searching_;  // the members below belong to one search
    int cachedVisited_ = 0, freshVisited_ = 0;
    std::vector<AncestorTexts> ancestors_;
    std::vector<std::int32_t> readAhead_;  // the applications read ahead this search
};

}  // namespace qivra::plugins
