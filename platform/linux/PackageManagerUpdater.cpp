#include "platform/linux/PackageManagerUpdater.h"

namespace qivra::platform {

void PackageManagerUpdater::checkForUpdates() {
    if (location_.place().packageManaged) {
        alerts_.runModal({packageManagerTitle, packageManagerText, {"OK"}});
        return;
    }
    workspace_.openURL(productPage_);
}

}  // namespace qivra::platform
