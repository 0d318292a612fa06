#pragma once

#include <vector>

#include "platform/notifications/DesktopNotifier.h"

namespace qivra::platform {

// Keeps the notices it is given, in order, for tests to read.
class SimDesktopNotifier final : public DesktopNotifier {
public:
    void notify(const DesktopNotice& notice) override { notices.push_back(notice); }

    std::vector<DesktopNotice> notices;
};

}  // namespace qivra::platform
