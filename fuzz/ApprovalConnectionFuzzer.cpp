// Arbitrary bytes from a client of the approval socket: framing, UTF-8 and
// JSON checks, the request record, and the prompt with a scripted user who
// closes every alert. Must not crash, hang or leak.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/remote/MCPApprovalService.h"
#include "platform/sim/SimAlertPresenter.h"
#include "tests/support/MainThread.h"

using namespace qivra;

namespace {

struct Service {
    Service() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qivra-fuzz-XXXXXX");
        root = ::mkdtemp(pattern.data());
    }
    std::filesystem::path root;
    platform::AppPaths paths = platform::AppPaths::rootedAt(root);
    testing::MainThread main;
    platform::SimAlertPresenter alerts{main};
    platform::NotificationCenter center;
    platform::SystemClock clock;
    remote::MCPApprovalService service{paths, alerts, main, center, clock};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Service* const fixture = new Service;
    // The service reads at most 8,192 bytes; a little more shows the cut.
    if (size > 9000) return 0;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) std::abort();
    ::send(pair[1], data, size, MSG_NOSIGNAL);
    ::shutdown(pair[1], SHUT_WR);
    fixture->service.handleConnection(pair[0]);
    ::close(pair[0]);
    ::close(pair[1]);
    return 0;
}
