#include <exception>
#include <iostream>

#include "platform/paths/AppPaths.h"

// Until the engine lands the application only reports where it keeps its
// files, so a fresh machine can check its set-up.
int main() {
    using qivra::platform::AppPaths;
    try {
        const AppPaths& paths = AppPaths::shared();
        std::cout << "Qivra Pro " << QIVRA_VERSION << "\n"
                  << "  data folder:     " << paths.localDataFolder().string() << "\n"
                  << "  support folder:  " << paths.supportFolder().string() << "\n"
                  << "  speech folder:   " << paths.speechSupportFolder().string() << "\n"
                  << "  coach folder:    " << paths.coachFolder().string() << "\n"
                  << "  log folder:      " << paths.logFolder().string() << "\n"
                  << "  settings folder: " << paths.settingsFolder().string() << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "qivra-pro: " << error.what() << "\n";
        return 1;
    }
}
