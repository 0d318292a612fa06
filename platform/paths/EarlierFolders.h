#pragma once

#include "platform/paths/AppPaths.h"
#include "platform/time/Clock.h"

namespace qivra::platform {

// Moves what earlier builds kept in their own folders ("Qivra2", "QivraPro",
// "Qivra Pro", "Halvane/Tovira" and the channel settings in "Qivra" under the
// data home; "QivraPro" under the state and config homes) into the
// product's folders, and removes the emptied folders, so it happens once.
// Nothing is lost: where both places hold a file and they differ, the newer
// keeps the name and the older is kept beside it under a new name
// ("DataStore.older-20261217T190000Z.json"). The earlier product's own files
// in "Qivra" stay where its importer reads them. Each move, and each file
// that could not be moved (it stays, to be tried at the next start), is a
// line in the system log. Call with the instance lock held, before anything
// opens these files.
void moveEarlierFolders(const AppPaths& paths, TimePoint now);

}  // namespace qivra::platform
