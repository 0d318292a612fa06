#include "platform/linux/NoScriptHost.h"

namespace qivra::platform {

namespace {

constexpr const char* noScripting =
    "Linux file managers do not share their selection with other programs. Copy the files in "
    "the file manager instead (Ctrl+C): their paths are then on the clipboard.";

}  // namespace

SeamStatus NoScriptHost::status() const {
    return {false, false, noScripting};
}

ScriptOutcome NoScriptHost::run(const std::string&) {
    return ScriptOutcome::failed(noScripting);
}

}  // namespace qivra::platform
