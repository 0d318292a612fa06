#pragma once

#include <libsecret/secret.h>

namespace qivra::platform {

// The libsecret schema of every generic password the product keeps: string
// attributes "service" and "account".
const SecretSchema* genericPasswordSchema();

}  // namespace qivra::platform
