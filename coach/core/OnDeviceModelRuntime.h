#pragma once

#include <compare>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace tovira {

// The operating system's version as the on-device model rules test it. The
// framework exists from 26.0 on; Linux reports 0.0.
struct PlatformVersion {
    int major = 0;
    int minor = 0;
    auto operator<=>(const PlatformVersion&) const = default;
};

inline constexpr PlatformVersion onDeviceFrameworkVersion{26, 0};

enum class OnDeviceAvailability {
    available,
    deviceNotEligible,
    appleIntelligenceNotEnabled,
    modelNotReady,
    otherReason,
};

struct OnDeviceGenerationOptions {
    double temperature = 0;
    int maximumResponseTokens = 0;
};

// A generation error of the framework. `exceededContextWindowSize` marks the
// one case the route retries.
class OnDeviceGenerationError : public std::runtime_error {
public:
    OnDeviceGenerationError(bool exceededContextWindowSize, const std::string& description)
        : std::runtime_error(description), exceededContextWindowSize_(exceededContextWindowSize) {}
    bool exceededContextWindowSize() const { return exceededContextWindowSize_; }

private:
    bool exceededContextWindowSize_;
};

// One conversation with a model. Any error other than
// OnDeviceGenerationError passes through the route unchanged.
class OnDeviceSession {
public:
    virtual ~OnDeviceSession() = default;
    virtual std::string respond(const std::string& prompt,
                                const OnDeviceGenerationOptions& options) = 0;
};

class OnDeviceModel {
public:
    virtual ~OnDeviceModel() = default;
    virtual OnDeviceAvailability availability() const = 0;
    // A session with no tools and no instructions.
    virtual std::unique_ptr<OnDeviceSession> makeSession() = 0;
};

// The platform's on-device language-model framework. Linux has none; the
// coach's tests drive a simulated one.
class OnDeviceModelRuntime {
public:
    virtual ~OnDeviceModelRuntime() = default;

    virtual PlatformVersion platformVersion() const = 0;
    virtual std::shared_ptr<OnDeviceModel> defaultModel() = 0;
    virtual std::shared_ptr<OnDeviceModel> contentTaggingModel() = 0;
    // nullptr when the adapter does not load.
    virtual std::shared_ptr<OnDeviceModel> adapterModel(const std::string& name) = 0;
    virtual std::shared_ptr<OnDeviceModel> adapterFileModel(const std::filesystem::path& file) = 0;

    bool isPlatformSupported() const { return platformVersion() >= onDeviceFrameworkVersion; }
};

}  // namespace tovira
