#pragma once

#include "platform/updates/Updater.h"

namespace qivra::platform {

// Counts the checks it is asked for; a test says when a check may start.
class SimUpdater final : public Updater {
public:
    void checkForUpdates() override { ++checks_; }
    bool automaticallyChecksForUpdates() const override { return automatic_; }
    void setAutomaticallyChecksForUpdates(bool enabled) override { automatic_ = enabled; }
    void setCanCheckForUpdates(bool canCheck) { publishCanCheckForUpdates(canCheck); }
    int checks() const { return checks_; }

private:
    int checks_ = 0;
    bool automatic_ = true;
};

}  // namespace qivra::platform
