#include "platform/linux/SecretStoreFactory.h"

#include "platform/linux/SecretServiceStore.h"
#include "platform/sim/SimulatedSecretStore.h"

namespace qivra::platform {

std::unique_ptr<SecretStore> makeSecretStore(Backend backend) {
    if (backend == Backend::Simulated) return std::make_unique<SimulatedSecretStore>();
    return std::make_unique<SecretServiceStore>();
}

}  // namespace qivra::platform
