#include "models/commands/ResultAction.h"

#include <array>

namespace qivra {

namespace {

using Case = coding::RawCase<ResultAction, int>;
constexpr std::array<Case, 7> cases{{
    {ResultAction::continueNext, 0},
    {ResultAction::reportAndContinue, 1},
    {ResultAction::messageAndContinue, 2},
    {ResultAction::stop, 3},
    {ResultAction::reportAndStop, 4},
    {ResultAction::messageAndStop, 5},
    {ResultAction::askUser, 6},
}};

}  // namespace

std::optional<ResultAction> resultActionFromRaw(long long raw) {
    return coding::caseForRaw(raw, cases);
}

void to_json(Json& out, ResultAction action) {
    out = coding::rawValue(action, cases);
}

void from_json(const Json& in, ResultAction& action) {
    action = coding::decodeRaw(in, cases, "ResultAction");
}

}  // namespace qivra
