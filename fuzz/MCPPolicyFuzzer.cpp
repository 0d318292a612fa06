// Arbitrary bytes as mcp-policy.json: whatever decodes must encode and
// decode again to the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/remote/MCPPolicyStore.h"

using namespace qivra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto store = remote::MCPPolicyStore::decode({reinterpret_cast<const char*>(data), size});
    if (!store) return 0;
    const std::string encoded = Json(*store).dump();
    const auto again = remote::MCPPolicyStore::decode(encoded);
    if (!again || Json(*again).dump() != encoded) std::abort();
    return 0;
}
