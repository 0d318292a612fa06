#pragma once

#include <array>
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

template <>
struct coding::RawCoding<ResultAction> {
    static constexpr std::string_view typeName = "ResultAction";
    static constexpr std::array<RawCase<ResultAction, int>, 7> cases{{
        {ResultAction::continueNext, 0},
        {ResultAction::reportAndContinue, 1},
        {ResultAction::messageAndContinue, 2},
        {ResultAction::stop, 3},
        {ResultAction::reportAndStop, 4},
        {ResultAction::messageAndStop, 5},
        {ResultAction::askUser, 6},
    }};
};

inline std::optional<ResultAction> resultActionFromRaw(long long raw) {
    return coding::fromRaw<ResultAction>(raw);
}

}  // namespace qivra
