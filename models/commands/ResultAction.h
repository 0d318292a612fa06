#pragma once

#include <optional>

#include "models/json/Coding.h"

namespace qivra {

// What the executor does after a referenced command ran. The numbers are the
// stored format and must not change.
enum class ResultAction {
    continueNext = 0,
    reportAndContinue = 1,
    messageAndContinue = 2,
    stop = 3,
    reportAndStop = 4,
    messageAndStop = 5,
    askUser = 6,
};

std::optional<ResultAction> resultActionFromRaw(long long raw);

void to_json(Json& out, ResultAction action);
void from_json(const Json& in, ResultAction& action);

}  // namespace qivra
