#pragma once

#include <string>

namespace qivra::platform {

// The system as a support report names it: the distribution's PRETTY_NAME
// from os-release ("Linux" without one) and the kernel release, as in
// "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64". Any thread.
std::string operatingSystemDescription();
// The machine's architecture as the kernel names it ("x86_64", "aarch64"),
// "unknown" when it cannot be read.
std::string machineArchitecture();

}  // namespace qivra::platform
