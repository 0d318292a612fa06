// The HTTP client's module (see BackendModules.h): libcurl.

#include "app/BackendModules.h"
#include "platform/net/CurlHttpClient.h"

extern "C" qivra::platform::HttpClient* qivraProMakeHttpClient() {
    return new qivra::platform::CurlHttpClient;
}
