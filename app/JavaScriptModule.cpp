// The JavaScript runtime's module (see BackendModules.h): QJSEngine.

#include "app/BackendModules.h"
#include "platform/qt/QtJavaScriptRuntime.h"

extern "C" qivra::platform::JavaScriptRuntime* qivraProMakeJavaScriptRuntime() {
    return new qivra::platform::QtJavaScriptRuntime;
}
