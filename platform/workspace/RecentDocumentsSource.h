#pragma once

#include <string>
#include <vector>

namespace qivra::platform {

// One document the desktop remembers as recently used.
struct RecentDocument {
    std::string path;  // absolute
    std::string name;  // the title the desktop keeps; empty for none
    bool operator==(const RecentDocument&) const = default;
};

// The desktop's list of recently used documents, newest first. Reads only,
// never writes; an unreadable list reads as empty. Any thread.
class RecentDocumentsSource {
public:
    virtual ~RecentDocumentsSource() = default;
    virtual std::vector<RecentDocument> recentDocuments() const = 0;
};

}  // namespace qivra::platform
