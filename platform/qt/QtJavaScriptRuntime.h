#pragma once

#include "platform/script/JavaScriptRuntime.h"

namespace qivra::platform {

// JavaScript on Qt's QJSEngine: each run makes its own engine on the calling
// thread and throws it away afterwards. Needs the process's QCoreApplication;
// without one no context can be made.
class QtJavaScriptRuntime final : public JavaScriptRuntime {
public:
    JavaScriptOutcome evaluate(const std::string& program, const JavaScriptGlobals& globals,
                               std::stop_token stop) override;
};

}  // namespace qivra::platform
