#include "models/menus/ShortcutMenuSections.h"

#include <algorithm>

#include "models/text/UnicodeText.h"

namespace qivra {

std::vector<std::vector<Shortcut>> ShortcutMenuSections::groups(
    const std::vector<Shortcut>& shortcuts, std::int64_t maximumItems) {
    std::vector<Shortcut> sorted = shortcuts;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Shortcut& a, const Shortcut& b) {
        const int order = text::compareNumericAware(a.name, b.name);
        return order != 0 ? order < 0 : a.id < b.id;
    });
    const std::size_t size = maximumItems < 1 ? 1 : static_cast<std::size_t>(maximumItems);
    std::vector<std::vector<Shortcut>> sections;
    for (std::size_t start = 0; start < sorted.size(); start += size) {
        const std::size_t end = std::min(sorted.size(), start + size);
        sections.emplace_back(sorted.begin() + static_cast<std::ptrdiff_t>(start),
                              sorted.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return sections;
}

std::string ShortcutMenuSections::title(const std::vector<Shortcut>& section) {
    if (section.empty()) return "Shortcuts";
    constexpr std::size_t length = 18;
    return platform::graphemePrefix(section.front().name, length) + " \u2013 " +
           platform::graphemePrefix(section.back().name, length);
}

}  // namespace qivra
