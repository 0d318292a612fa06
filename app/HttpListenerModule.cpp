// The webhook listener's module (see BackendModules.h): cpp-httplib.

#include "app/BackendModules.h"
#include "platform/net/HttplibListener.h"

extern "C" qivra::platform::HttpListener* qivraProMakeHttpListener() {
    return new qivra::platform::HttplibListener;
}
