#pragma once

#include <string>
#include <utility>

#include "platform/input/GlobalInputSource.h"

namespace qivra::platform {

// A scriptable desktop listener: tests decide whether the session has one and
// deliver input as the system would. Main thread only.
class SimGlobalInputSource final : public GlobalInputSource {
public:
    SeamStatus status() const override;
    std::string limitation() const override { return limitation_; }
    bool start(Handler handler) override;
    void stop() override { handler_ = nullptr; }

    // Drivers.
    void setAvailable(bool available) { available_ = available; }
    void setLimitation(std::string limitation) { limitation_ = std::move(limitation); }
    bool isListening() const { return static_cast<bool>(handler_); }
    // Hands `input` to the handler while started; false when nobody hears it.
    bool deliver(const GlobalInput& input);

private:
    bool available_ = true;
    std::string limitation_;
    Handler handler_;
};

}  // namespace qivra::platform
