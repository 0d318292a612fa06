#include "platform/linux/PackageManagerUpdater.h"

namespace qivra::platform {

void PackageManagerUpdater::checkForUpdates() {
    const InstallPlace place = location_.place();
    if (place.packageManaged) {
        alerts_.runModal({packageManagerTitle, packageManagerText, {"OK"}});
        return;
    }
    const std::string source = trees_.source.string();
    const std::string refresh =
        "To update it, bring " + source + " up to date (for example with git pull) and ";
    if (liesBelow(place.program, trees_.build)) {
        alerts_.runModal({buildTreeTitle,
                          "This copy runs from its build tree, " + trees_.build.string() +
                              ", built from the source tree " + source + ". " + refresh +
                              "run make in " + source + " again.",
                          {"OK"}});
        return;
    }
    const std::string prefix = place.program.parent_path().parent_path().string();
    alerts_.runModal({makeInstallTitle,
                      "This copy was installed into " + prefix +
                          " with make install from the source tree " + source + ". " + refresh +
                          "run make install in " + source + " again.",
                      {"OK"}});
}

}  // namespace qivra::platform
