#include "plugins/files-system/finder/FileManagerWindows.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <system_error>
#include <utility>

#include "plugins/files-system/finder/FinderItems.h"

namespace qivra::plugins {

namespace {

using platform::AXElement;
using platform::AXElementList;
using platform::AXValue;

AXElementList elementList(const AXValue& value) {
    if (const auto* list = std::get_if<AXElementList>(&value)) return *list;
    return {};
}

// The existing path an attribute's text names: a URL's path, else the text
// as a path ("~" expanded).
std::optional<std::string> valuePath(const AXValue& value, const std::filesystem::path& home) {
    const auto* text = std::get_if<std::string>(&value);
    if (!text) return std::nullopt;
    auto path = normalizedFinderPath(*text, home);
    std::error_code error;
    if (!path || path->empty() || !std::filesystem::exists(*path, error)) return std::nullopt;
    return path;
}

// Item views hold their items as children: their selection is read, their
// items are not walked.
bool isItemView(const AXValue& role) {
    const auto* name = std::get_if<std::string>(&role);
    return name && (*name == "AXList" || *name == "AXTable" || *name == "AXOutline");
}

class Collector {
public:
    Collector(platform::Accessibility& accessibility, const std::filesystem::path& home)
        : ax_(accessibility), home_(home) {}

    void addValue(const AXValue& value) {
        if (auto path = valuePath(value, home_);
            path && std::find(paths_.begin(), paths_.end(), *path) == paths_.end())
            paths_.push_back(std::move(*path));
    }

    // The selected items of `element`: its selected rows, else its selected
    // children (which on a view of many items cost a read of each); whether
    // it had any.
    bool addSelection(const AXElement& element) {
        AXElementList items = elementList(ax_.attribute(element, "AXSelectedRows"));
        if (items.empty()) items = elementList(ax_.attribute(element, "AXSelectedChildren"));
        for (const AXElement& item : items)
            addValue(ax_.attribute(item, "AXURL"));
        return !items.empty();
    }

    // The window's own document and address, then the selections of the
    // window and of the views inside it, breadth first within the limits.
    void addWindow(const AXElement& window) {
        addValue(ax_.attribute(window, "AXDocument"));
        addValue(ax_.attribute(window, "AXURL"));
        std::deque<std::pair<AXElement, int>> queue{{window, 0}};
        for (int visited = 0; !queue.empty() && visited < fileManagerViewSearchLimit; ++visited) {
            auto [element, depth] = std::move(queue.front());
            queue.pop_front();
            if (addSelection(element) || isItemView(ax_.attribute(element, "AXRole")) ||
                depth >= fileManagerViewDepth)
                continue;
            for (AXElement& child : elementList(ax_.attribute(element, "AXChildren")))
                queue.emplace_back(std::move(child), depth + 1);
        }
    }

    std::vector<std::string> take() { return std::move(paths_); }

private:
    platform::Accessibility& ax_;
    const std::filesystem::path& home_;
    std::vector<std::string> paths_;
};

}  // namespace

std::vector<std::string> fileManagerAccessibilityCandidates(
    platform::Accessibility& accessibility, const platform::Workspace& workspace,
    const platform::FileManager& fileManager, const std::filesystem::path& home) {
    const auto identifier = fileManager.applicationIdentifier();
    if (!identifier) return {};
    const auto running = workspace.runningApplications();
    const auto found =
        std::find_if(running.begin(), running.end(), [&](const platform::RunningApplication& app) {
            return app.bundleIdentifier == identifier;
        });
    if (found == running.end()) return {};
    const AXElement application = accessibility.applicationElement(found->pid);
    if (!application) return {};
    Collector collector(accessibility, home);
    for (const AXElement& window : elementList(accessibility.attribute(application, "AXWindows")))
        collector.addWindow(window);
    return collector.take();
}

}  // namespace qivra::plugins
