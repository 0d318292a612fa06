#pragma once

#include "platform/time/Sleeper.h"
#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// Makes sure a user application is in front before keys are sent: true when
// another application than this product is frontmost, or when the last user
// application (TypingTargetContext) could be brought to the front within
// about 1 s. Blocks the calling worker while it waits.
bool activateTypingTarget(platform::Workspace& workspace, platform::Sleeper& sleeper);

}  // namespace qivra::plugins
