#pragma once

#include <optional>
#include <string>

#include "platform/network/VolumeMounter.h"

typedef struct _GMountOperation GMountOperation;

namespace qivra::platform {

// Network volumes mounted through GIO (the desktop's gvfs backends):
// g_file_mount_enclosing_volume with a mount operation that answers the
// volume's password request with the command's user and password, in this
// process (no child, so no command line or environment ever holds them),
// and never has the password saved. A second request (the answer was
// refused) or a question the volume asks ends the mount as cancelled; a
// password request without a password as EACCES. A volume that is already
// mounted counts as mounted. Runs its own GLib main context on the calling
// thread until the mount ends. Any thread.
class GioVolumeMounter final : public VolumeMounter {
public:
    MountOutcome mount(const std::string& url, const std::optional<std::string>& user,
                       const std::optional<std::string>& password,
                       std::stop_token stop = {}) override;

    // What the mount operation answers with, and what it went through.
    struct Answers {
        std::optional<std::string> user;
        std::optional<std::string> password;
        int passwordRequests = 0;
        bool lackedPassword = false;
    };
    // A mount operation answering from `answers` (which must outlive it);
    // the caller owns the reference.
    static GMountOperation* makeOperation(Answers& answers);
};

}  // namespace qivra::platform
