#pragma once

#include <string>
#include <vector>

#include "coach/core/OnDeviceModelRuntime.h"

namespace tovira {

// Whether this system can run the on-device coach at all.
class AppleFoundationModelSupport {
public:
    static constexpr const char* unsupportedOSMessage =
        "The on-device provider does not run on Linux. Choose another provider in "
        "Preferences \u2192 AI Coach.";

    explicit AppleFoundationModelSupport(OnDeviceModelRuntime& runtime) : runtime_(runtime) {}
    bool isRuntimeAvailable() const;
    std::string unavailableReason() const;

private:
    OnDeviceModelRuntime& runtime_;
};

// The availability and set-up texts the coach settings and onboarding show.
// Every value is computed afresh on each read.
class AppleIntelligenceInfo {
public:
    enum class Status { unsupportedOS, needsSetup, ready };

    explicit AppleIntelligenceInfo(OnDeviceModelRuntime& runtime) : runtime_(runtime) {}

    bool isPlatformSupported() const { return runtime_.isPlatformSupported(); }
    Status status() const;
    std::string statusDetail() const;
    std::string installedModelGeneration() const {
        return modelGeneration(runtime_.platformVersion());
    }

    static std::string modelGeneration(PlatformVersion version);
    static constexpr bool isFree = true;
    static constexpr const char* estimatedDownloadSize =
        "about 2\u20134 GB (one-time, managed by macOS)";
    static constexpr const char* availabilityNote =
        "An on-device model is not available on Linux. Choose another provider in "
        "Preferences \u2192 AI Coach.";
    // The Apple Intelligence & Siri settings pane; nothing opens it on Linux.
    static constexpr const char* settingsURLString =
        "x-apple.systempreferences:com.apple.Siri-Settings.extension";
    static const std::vector<std::string>& setupSteps();

private:
    OnDeviceModelRuntime& runtime_;
};

}  // namespace tovira
