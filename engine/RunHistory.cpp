#include "engine/RunHistory.h"

#include <algorithm>

namespace qivra {

void ShortcutRunHistory::record(const Item& item) {
    std::erase(items, item);
    items.insert(items.begin(), item);
    const auto kept = static_cast<std::size_t>(std::max<std::int64_t>(limit, 0));
    if (items.size() > kept) items.resize(kept);
}

std::optional<ShortcutRunHistory::Item> ShortcutRunHistory::item(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(items.size())) return std::nullopt;
    return items[static_cast<std::size_t>(index)];
}

}  // namespace qivra
