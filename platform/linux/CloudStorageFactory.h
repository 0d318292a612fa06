#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/cloud/CloudStorage.h"

namespace qivra::platform {

// The cloud drive of `backend`: the simulated one (signed out, no container,
// until a driver says otherwise) or Linux's none.
std::unique_ptr<CloudStorage> makeCloudStorage(Backend backend);

}  // namespace qivra::platform
