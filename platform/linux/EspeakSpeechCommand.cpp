#include "platform/linux/EspeakSpeechCommand.h"

#include "platform/linux/PosixProcessRunner.h"

namespace qivra::platform {

std::unique_ptr<ChildProcess> EspeakSpeechCommand::start(const SpeechCommandRequest& request) {
    ProcessRequest process{speechCommandArguments(request), std::nullopt};
    process.arguments.front() = program_;
    process.environment = request.environment;
    process.groups = request.groups;
    return PosixProcessRunner().launch(process, request.text);
}

}  // namespace qivra::platform
