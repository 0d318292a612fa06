#pragma once

#include <string>

#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"

namespace qivra::testing {

// The run token a started qivra-pro keeps in the test's keyring, once it is
// there; empty when it never comes.
inline std::string storedRunToken() {
    std::string token;
    eventually([&] {
        token = commandOutput(
            "secret-tool lookup service com.halvane.qivrapro account urlSchemeRunToken");
        return !token.empty();
    });
    return token;
}

}  // namespace qivra::testing
