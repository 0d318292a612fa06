#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qivra::platform {

// An installed application as the desktop lists it. On Linux `id` is the
// desktop-file id, `file` the desktop entry (the product's bundle path) and
// `program` the file name of the Exec program.
struct InstalledApplication {
    std::string id;
    std::filesystem::path file;
    std::string name;
    std::string program;
    // Where its help book may be, most specific first; nothing here need exist.
    std::vector<std::filesystem::path> helpFolders;
    // Its icon: a theme icon name or an image file; empty for none.
    std::string icon{};

    bool operator==(const InstalledApplication&) const = default;
};

// The installed applications of the user's session. Queries may come from
// any thread.
class ApplicationCatalog {
public:
    virtual ~ApplicationCatalog() = default;
    virtual std::vector<InstalledApplication> installedApplications() const = 0;

    // The application whose id is `name`, else the first whose name equals it
    // ignoring case, else the first whose program is `name`.
    std::optional<InstalledApplication> find(std::string_view name) const;
};

}  // namespace qivra::platform
