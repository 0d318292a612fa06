#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "coach/core/OnDeviceModelRuntime.h"

namespace tovira::testing {

// A scriptable on-device model framework: models by name, their
// availability, and the outcome of each reply in turn.
class SimulatedOnDeviceRuntime final : public OnDeviceModelRuntime {
public:
    struct Call {
        std::string model;
        std::string prompt;
        OnDeviceGenerationOptions options;
    };
    // Returns the reply or throws; one per respond() call, in order.
    using Outcome = std::function<std::string()>;

    PlatformVersion version{26, 0};
    std::map<std::string, OnDeviceAvailability> availability = {
        {"default", OnDeviceAvailability::available},
        {"content-tagging", OnDeviceAvailability::available}};
    std::deque<Outcome> outcomes;
    std::vector<Call> calls;

    PlatformVersion platformVersion() const override { return version; }
    std::shared_ptr<OnDeviceModel> defaultModel() override { return model("default"); }
    std::shared_ptr<OnDeviceModel> contentTaggingModel() override {
        return model("content-tagging");
    }
    // Adapters exist when `availability` names them ("adapter:NAME", "file:PATH").
    std::shared_ptr<OnDeviceModel> adapterModel(const std::string& name) override {
        return availability.count("adapter:" + name) ? model("adapter:" + name) : nullptr;
    }
    std::shared_ptr<OnDeviceModel> adapterFileModel(const std::filesystem::path& file) override {
        const std::string key = "file:" + file.string();
        return availability.count(key) ? model(key) : nullptr;
    }

private:
    class Session final : public OnDeviceSession {
    public:
        Session(SimulatedOnDeviceRuntime& runtime, std::string name)
            : runtime_(runtime), name_(std::move(name)) {}
        std::string respond(const std::string& prompt,
                            const OnDeviceGenerationOptions& options) override {
            runtime_.calls.push_back({name_, prompt, options});
            if (runtime_.outcomes.empty()) return "reply from " + name_;
            auto outcome = std::move(runtime_.outcomes.front());
            runtime_.outcomes.pop_front();
            return outcome();
        }

    private:
        SimulatedOnDeviceRuntime& runtime_;
        std::string name_;
    };

    class Model final : public OnDeviceModel {
    public:
        Model(SimulatedOnDeviceRuntime& runtime, std::string name)
            : runtime_(runtime), name_(std::move(name)) {}
        OnDeviceAvailability availability() const override {
            return runtime_.availability.at(name_);
        }
        std::unique_ptr<OnDeviceSession> makeSession() override {
            return std::make_unique<Session>(runtime_, name_);
        }

    private:
        SimulatedOnDeviceRuntime& runtime_;
        std::string name_;
    };

    std::shared_ptr<OnDeviceModel> model(const std::string& name) {
        return std::make_shared<Model>(*this, name);
    }
};

}  // namespace tovira::testing
