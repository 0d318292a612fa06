#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qivra::plugins::files {

// Where the item `path` names lies: its folder resolved through links, its
// own last component not followed (a link is the link itself).
std::filesystem::path itemLocation(const std::filesystem::path& path);

// Whether `a` and `b` name one item: the same device and inode, or the same
// location.
bool sameItem(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether the item `inner` lies somewhere inside the folder `outer` (not
// `outer` itself).
bool liesInside(const std::filesystem::path& inner, const std::filesystem::path& outer);

// Whether clearing the item at `target` (when there is one) would remove
// `source`: the same item, or a folder that holds it.
bool clearingRemoves(const std::filesystem::path& target, const std::filesystem::path& source);

// Makes the item at `target` through `make`, which writes it at the free
// temporary path it is given beside `target`, then puts it in place of
// whatever `target` held. The old item is removed only once the new one is
// in place, so a failure leaves it as it was. Nothing on success, else the
// error's text.
using ItemMaker = std::function<std::optional<std::string>(const std::filesystem::path& temporary)>;
std::optional<std::string> replaceItem(const std::filesystem::path& target, const ItemMaker& make);

}  // namespace qivra::plugins::files
