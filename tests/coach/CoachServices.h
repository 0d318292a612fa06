#pragma once

#include "coach/core/CoachSettingsStore.h"
#include "coach/core/LLMClient.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "platform/time/ThreadWorkers.h"
#include "tests/coach/SimulatedOnDeviceRuntime.h"
#include "tests/support/TempFolder.h"

namespace tovira::testing {

// Every provider's requests go to `baseURL` (a loopback server), with room
// for a loaded machine.
inline LLMClientOptions loopbackOptions(const std::string& baseURL) {
    LLMClientOptions options;
    options.hosts = {baseURL, baseURL, baseURL, baseURL};
    options.requestTimeout = qivra::platform::seconds(20);
    options.ollamaTimeout = qivra::platform::seconds(20);
    return options;
}

// What a coach and its views need around them: settings in a folder of
// their own over a simulated keyring, virtual time on the main queue, real
// worker threads and HTTP, and a simulated workspace for opened links.
struct CoachServices {
    explicit CoachServices(LLMClientOptions options = {})
        : client(http, runtime, std::move(options)) {}

    qivra::testing::TempFolder temp;
    qivra::platform::SimulatedSecretStore secrets;
    CoachSettingsStore settings{secrets, temp / "coach", PlatformVersion{}, "com.halvane.tovira",
                                "coach-api-key"};
    qivra::platform::VirtualTimeLoop loop;
    qivra::platform::ThreadWorkers workers;
    qivra::platform::SimWorkspace workspace;
    qivra::platform::CurlHttpClient http;
    SimulatedOnDeviceRuntime runtime;
    LLMClient client;
};

}  // namespace tovira::testing
