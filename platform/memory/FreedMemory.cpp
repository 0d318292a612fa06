#include "platform/memory/FreedMemory.h"

#include <malloc.h>

namespace qivra::platform {

void releaseFreedMemory() {
    ::malloc_trim(0);
}

}  // namespace qivra::platform
