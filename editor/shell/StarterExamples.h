#pragma once

#include "engine/sharing/ExportBundle.h"

namespace qivra::editor {

// The starter shortcuts the editor's "Load 10 starter shortcuts" adds: 17
// shortcuts with 28 commands, 10 launchers (F1 to F9 and a daily 08:30
// schedule) and one context, under identifiers that hold only inside the
// bundle, each with a creator note. Every command is of a plugin this
// program runs on Linux. Built in memory, stamped `exportDate`; any thread.
ExportBundle starterExampleBundle(Date exportDate);

}  // namespace qivra::editor
