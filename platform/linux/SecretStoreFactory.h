#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/secrets/SecretStore.h"

namespace qivra::platform {

// Built into QivraPlatformSecretService, which holds both backends.
std::unique_ptr<SecretStore> makeSecretStore(Backend backend);

}  // namespace qivra::platform
