#pragma once

#include <memory>

#include "platform/Environment.h"
#include "platform/workspace/ApplicationCatalog.h"

namespace qivra::platform {

class DesktopEntryCatalog;

// The applications of the installed freedesktop desktop entries that the
// desktop shows (NoDisplay helpers and entries for other desktops left
// out). Help books
// follow the freedesktop layout: help/<language>/<help id> in the user's and
// the system's data folders (the user's language, its base language, then
// "C"), then /usr/share/doc/<program>.
class DesktopApplicationCatalog final : public ApplicationCatalog {
public:
    explicit DesktopApplicationCatalog(Environment environment = processEnvironment());
    ~DesktopApplicationCatalog() override;
    std::vector<InstalledApplication> installedApplications() const override;

private:
    const Environment environment_;
    const std::unique_ptr<DesktopEntryCatalog> entries_;
};

}  // namespace qivra::platform
