#pragma once

#include <filesystem>
#include <string>

#include "platform/workspace/RecentDocumentsSource.h"

namespace qivra::platform {

// The freedesktop recently-used list ($XDG_DATA_HOME/recently-used.xbel,
// which GTK and KDE applications write), read afresh on each call with
// QXmlStreamReader: at most maxBytes, a file with a document type
// declaration (and so entities) is refused, only "file://" bookmarks count,
// newest (last modified or visited) first.
class XbelRecentDocuments final : public RecentDocumentsSource {
public:
    static constexpr std::size_t maxBytes = 8 * 1024 * 1024;

    explicit XbelRecentDocuments(std::filesystem::path file) : file_(std::move(file)) {}
    std::vector<RecentDocument> recentDocuments() const override;

    // The documents of an xbel text, as above.
    static std::vector<RecentDocument> parse(const std::string& text);

private:
    std::filesystem::path file_;
};

}  // namespace qivra::platform
