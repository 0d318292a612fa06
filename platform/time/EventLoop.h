#pragma once

#include "platform/time/BackgroundQueue.h"
#include "platform/time/Clock.h"
#include "platform/time/MainQueue.h"
#include "platform/time/Sleeper.h"

namespace qivra::platform {

// Every time service a component may need, from one backend: Qt's event loop
// in the program, the virtual-time loop in tests. Components that need only
// one service take that interface instead.
class EventLoop : public Clock, public MainQueue, public Sleeper, public BackgroundQueue {};

}  // namespace qivra::platform
