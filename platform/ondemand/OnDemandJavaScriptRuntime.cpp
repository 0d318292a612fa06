#include "platform/ondemand/OnDemandJavaScriptRuntime.h"

#include <exception>

namespace qivra::platform {

JavaScriptOutcome OnDemandJavaScriptRuntime::evaluate(const std::string& program,
                                                      const JavaScriptGlobals& globals,
                                                      std::stop_token stop) {
    JavaScriptRuntime* runtime = nullptr;
    try {
        runtime = &runtime_.get();
    } catch (const std::exception& error) {
        JavaScriptOutcome outcome;
        outcome.ending = JavaScriptOutcome::Ending::noContext;
        outcome.exception = error.what();
        return outcome;
    }
    return runtime->evaluate(program, globals, std::move(stop));
}

}  // namespace qivra::platform
