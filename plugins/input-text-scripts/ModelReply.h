#pragma once

#include <string>
#include <variant>
#include <vector>

#include "models/commands/PluginResult.h"

namespace qivra::plugins {

// One step of the way to a model's answer in its reply: an object key or
// an array index.
using ModelReplyStep = std::variant<std::string, std::size_t>;

// The language-model command's reading of a reply (a server's body, so
// untrusted): the answer found along `path`, trimmed and cut at 4000
// characters, or a failure saying what was wrong — a body that is no JSON,
// the service's own error message, a status outside 2xx, a missing key, a
// value of the wrong kind. A value that is no text becomes its JSON form
// ("<null>" for null). `status` 0: no HTTP status was received.
PluginResult readModelReply(long status, const std::string& body,
                            const std::vector<ModelReplyStep>& path);

}  // namespace qivra::plugins
