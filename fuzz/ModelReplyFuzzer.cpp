// A model service's reply body comes from the network: reading the answer
// out of it must never crash, whatever the body, status or path, and must
// always give a success with text or a failure with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "plugins/input-text-scripts/ModelReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    using qivra::plugins::ModelReplyStep;
    // The first byte picks the status and the provider's path.
    const std::vector<std::vector<ModelReplyStep>> paths{
        {"choices", std::size_t(0), "message", "content"},
        {"content", std::size_t(0), "text"},
        {"message", "content"},
        {"response"}};
    const long statuses[] = {0, 200, 201, 401, 500};
    const auto& path = paths[data[0] % paths.size()];
    const long status = statuses[(data[0] / paths.size()) % std::size(statuses)];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto result = qivra::plugins::readModelReply(status, body, path);
    using Kind = qivra::PluginResult::Kind;
    if (result.kind() == Kind::successWithOutput ? result.output().value_or("").empty()
                                                 : result.failureMessage().value_or("").empty())
        std::abort();
    return 0;
}
