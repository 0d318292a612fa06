#include "coach/core/AppleIntelligenceInfo.h"

#include "coach/core/AppleFoundationModelClient.h"

namespace tovira {

bool AppleFoundationModelSupport::isRuntimeAvailable() const {
    return AppleFoundationModelClient(runtime_).isAvailable();
}

std::string AppleFoundationModelSupport::unavailableReason() const {
    if (!runtime_.isPlatformSupported()) return unsupportedOSMessage;
    return AppleFoundationModelClient::availabilityMessage(runtime_.defaultModel()->availability());
}

AppleIntelligenceInfo::Status AppleIntelligenceInfo::status() const {
    if (!runtime_.isPlatformSupported()) return Status::unsupportedOS;
    return AppleFoundationModelClient(runtime_).isAvailable() ? Status::ready : Status::needsSetup;
}

std::string AppleIntelligenceInfo::statusDetail() const {
    if (!runtime_.isPlatformSupported()) return availabilityNote;
    return AppleFoundationModelClient::availabilityMessage(runtime_.defaultModel()->availability());
}

std::string AppleIntelligenceInfo::modelGeneration(PlatformVersion version) {
    if (version.major >= 27) return "macOS 27 Foundation Model (newest)";
    if (version >= PlatformVersion{26, 4}) return "macOS 26.4 Foundation Model";
    if (version >= onDeviceFrameworkVersion) return "macOS 26.0\u201326.3 Foundation Model";
    return "No on-device model on Linux";
}

const std::vector<std::string>& AppleIntelligenceInfo::setupSteps() {
    static const std::vector<std::string> steps = {
        "Open System Settings \u2192 Apple Intelligence & Siri.",
        "Turn on Apple Intelligence.",
        "Wait for the on-device model download to finish (Wi\u2011Fi recommended).",
        "Return here \u2014 no API key needed.",
    };
    return steps;
}

}  // namespace tovira
