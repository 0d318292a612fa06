#pragma once

#include <memory>

#include "platform/Environment.h"

struct sd_bus;

namespace qivra::platform {

// Whether this process's login session is locked, as logind's LockedHint
// says (the desktop's screen locker sets it). A locker takes the keyboard,
// yet a listener on the whole display still hears the password typed into
// it. Asked anew on each call, on the system bus the environment names
// (DBUS_SYSTEM_BUS_ADDRESS, else the standard socket), waiting at most
// timeoutMilliseconds; false when the bus or logind do not answer. One thread at a
// time.
class LogindSessionLock {
public:
    static constexpr int timeoutMilliseconds = 250;

    explicit LogindSessionLock(const Environment& environment);
    ~LogindSessionLock();
    LogindSessionLock(const LogindSessionLock&) = delete;
    LogindSessionLock& operator=(const LogindSessionLock&) = delete;

    bool locked();

private:
    struct BusUnref {
        void operator()(sd_bus* bus) const;
    };
    std::unique_ptr<sd_bus, BusUnref> bus_;
};

}  // namespace qivra::platform
