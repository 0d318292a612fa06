#include "platform/linux/EspeakSpeechCommand.h"

namespace qivra::platform {

std::unique_ptr<ChildProcess> EspeakSpeechCommand::start(const SpeechCommandRequest& request) {
    ProcessRequest process{speechCommandArguments(request), std::nullopt};
    process.arguments.front() = program_;
    process.environment = request.environment;
    process.groups = request.groups;
    return ProcessRunner().launch(process, request.text);
}

}  // namespace qivra::platform
