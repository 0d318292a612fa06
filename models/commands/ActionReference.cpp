#include "models/commands/ActionReference.h"

namespace qivra {

void encodeFields(coding::Fields& out, const RunParams& params) {
    coding::put(out, "repeatCount", params.repeatCount);
    coding::put(out, "repeatPause", params.repeatPause);
}

void from_json(const Json& in, RunParams& params) {
    params.repeatCount = coding::required<std::int64_t>(in, "repeatCount");
    params.repeatPause = coding::required<float>(in, "repeatPause");
}

void encodeFields(coding::Fields& out, const ResultParams& params) {
    coding::put(out, "onSuccess", params.onSuccess);
    coding::put(out, "onFailure", params.onFailure);
    coding::put(out, "delay", params.delay);
}

void from_json(const Json& in, ResultParams& params) {
    params.onSuccess = coding::required<ResultAction>(in, "onSuccess");
    params.onFailure = coding::required<ResultAction>(in, "onFailure");
    params.delay = coding::required<float>(in, "delay");
}

void encodeFields(coding::Fields& out, const ActionReference& reference) {
    coding::put(out, "actionID", reference.actionID);
    coding::put(out, "isActive", reference.isActive);
    coding::putIfPresent(out, "runParams", reference.runParams);
    coding::putIfPresent(out, "resultParams", reference.resultParams);
}

void from_json(const Json& in, ActionReference& reference) {
    reference.actionID = coding::required<EntityID>(in, "actionID");
    reference.isActive = coding::required<bool>(in, "isActive");
    reference.runParams = coding::ifPresent<RunParams>(in, "runParams");
    reference.resultParams = coding::ifPresent<ResultParams>(in, "resultParams");
}

}  // namespace qivra
