#pragma once

#include "models/commands/TypingTargetContext.h"
#include "platform/time/Sleeper.h"
#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// Makes sure a user application is in front before keys are sent: true when
// the window in front is another application's than this product's (known
// or not), or when this product is in front and the last user application
// (TypingTargetContext) could be brought to the front within about 1 s;
// false when no window is in front. Blocks the calling worker while it waits.
bool activateTypingTarget(platform::Workspace& workspace, const TypingTargetContext& typingTarget,
                          platform::Sleeper& sleeper);

}  // namespace qivra::plugins
