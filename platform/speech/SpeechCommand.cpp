#include "platform/speech/SpeechCommand.h"

namespace qivra::platform {

std::vector<std::string> speechCommandArguments(const SpeechCommandRequest& request) {
    std::vector<std::string> arguments = {"espeak-ng", "--stdin"};
    if (request.voice) arguments.insert(arguments.end(), {"-v", *request.voice});
    if (request.rate) arguments.insert(arguments.end(), {"-s", std::to_string(*request.rate)});
    return arguments;
}

}  // namespace qivra::platform
