#pragma once

#include "platform/ondemand/OnDemand.h"
#include "platform/script/JavaScriptRuntime.h"

namespace qivra::platform {

// A JavaScript runtime made for the first program. A runtime that cannot be
// made ends that program as `noContext` with the reason. Any thread.
class OnDemandJavaScriptRuntime final : public JavaScriptRuntime {
public:
    explicit OnDemandJavaScriptRuntime(OnDemand<JavaScriptRuntime>::Make make)
        : runtime_(std::move(make)) {}
    JavaScriptOutcome evaluate(const std::string& program, const JavaScriptGlobals& globals,
                               std::stop_token stop) override;

private:
    OnDemand<JavaScriptRuntime> runtime_;
};

}  // namespace qivra::platform
