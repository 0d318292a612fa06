#include "platform/linux/NoCloudStorage.h"

namespace qivra::platform {

SeamStatus NoCloudStorage::status() const {
    return {false, false, "iCloud Drive is not available on Linux; data is kept on this computer."};
}

}  // namespace qivra::platform
