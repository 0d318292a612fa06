#pragma once

#include <cstdint>
#include <optional>

#include "models/EntityID.h"
#include "models/commands/ResultAction.h"
#include "models/json/Fields.h"

namespace qivra {

// How often a referenced command runs in one pass: -1 until stopped, 0 as 1.
struct RunParams {
    std::int64_t repeatCount = 1;
    float repeatPause = 0;  // seconds after each run; 0 or less: none

    friend bool operator==(const RunParams&, const RunParams&) = default;
};

// The reaction to a referenced command's success and failure. `delay` is
// shown in the editor only.
struct ResultParams {
    ResultAction onSuccess = ResultAction::continueNext;
    ResultAction onFailure = ResultAction::stop;
    float delay = 0;

    friend bool operator==(const ResultParams&, const ResultParams&) = default;
};

// One use of a command in a shortcut, with its own repetition and reactions.
struct ActionReference {
    EntityID actionID{};
    bool isActive = true;
    std::optional<RunParams> runParams{};
    std::optional<ResultParams> resultParams{};

    friend bool operator==(const ActionReference&, const ActionReference&) = default;
};

void encodeFields(coding::Fields& out, const RunParams& params);
void decodeFields(coding::FieldReader& in, RunParams& params);
void from_json(const Json& in, RunParams& params);
void encodeFields(coding::Fields& out, const ResultParams& params);
void decodeFields(coding::FieldReader& in, ResultParams& params);
void from_json(const Json& in, ResultParams& params);
void encodeFields(coding::Fields& out, const ActionReference& reference);
void decodeFields(coding::FieldReader& in, ActionReference& reference);
void from_json(const Json& in, ActionReference& reference);

}  // namespace qivra
