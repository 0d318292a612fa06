#include "models/commands/ActionReference.h"

namespace qivra {

void encodeFields(coding::Fields& out, const RunParams& params) {
    coding::put(out, "repeatCount", params.repeatCount);
    coding::put(out, "repeatPause", params.repeatPause);
}

void decodeFields(coding::FieldReader& in, RunParams& params) {
    in.required("repeatCount", params.repeatCount);
    in.required("repeatPause", params.repeatPause);
}

void from_json(const Json& in, RunParams& params) {
    coding::readFields(in, params);
}

void encodeFields(coding::Fields& out, const ResultParams& params) {
    coding::put(out, "onSuccess", params.onSuccess);
    coding::put(out, "onFailure", params.onFailure);
    coding::put(out, "delay", params.delay);
}

void decodeFields(coding::FieldReader& in, ResultParams& params) {
    in.required("onSuccess", params.onSuccess);
    in.required("onFailure", params.onFailure);
    in.required("delay", params.delay);
}

void from_json(const Json& in, ResultParams& params) {
    coding::readFields(in, params);
}

void encodeFields(coding::Fields& out, const ActionReference& reference) {
    coding::put(out, "actionID", reference.actionID);
    coding::put(out, "isActive", reference.isActive);
    coding::putIfPresent(out, "runParams", reference.runParams);
    coding::putIfPresent(out, "resultParams", reference.resultParams);
}

void decodeFields(coding::FieldReader& in, ActionReference& reference) {
    in.required("actionID", reference.actionID);
    in.required("isActive", reference.isActive);
    in.ifPresent("runParams", reference.runParams);
    in.ifPresent("resultParams", reference.resultParams);
}

void from_json(const Json& in, ActionReference& reference) {
    coding::readFields(in, reference);
}

}  // namespace qivra
