#include "platform/linux/CloudStorageFactory.h"

#include "platform/linux/NoCloudStorage.h"
#include "platform/sim/SimulatedCloudStorage.h"

namespace qivra::platform {

std::unique_ptr<CloudStorage> makeCloudStorage(Backend backend) {
    if (backend == Backend::Simulated) return std::make_unique<SimulatedCloudStorage>();
    return std::make_unique<NoCloudStorage>();
}

}  // namespace qivra::platform
