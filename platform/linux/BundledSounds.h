#pragma once

#include <span>
#include <string_view>

namespace qivra::platform {

// The WAV file the product ships for a named feedback sound ("Tink"), or an
// empty span for a name it has none for. Compiled into the library, so no
// installed file can go missing.
std::span<const unsigned char> bundledSound(std::string_view name);

}  // namespace qivra::platform
