// Arbitrary bytes from a client of the shortcut bridge socket: line
// framing, the size cap, JSON, routing and the real handler over a sample
// document (no engine) with a scripted shortcuts program. Must not crash,
// hang or leak.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/remote/MCPBridgeService.h"
#include "tests/support/FakeBridgeEngine.h"
#include "tests/support/MainThread.h"

using namespace qivra;

namespace {

std::filesystem::path freshFolder() {
    std::string folder = "/tmp/qivra-fuzz-XXXXXX";
    return ::mkdtemp(folder.data());
}

struct Service {
    testing::MainThread main;
    std::shared_ptr<testing::FakeBridgeEngine> engine =
        std::make_shared<testing::FakeBridgeEngine>(main);
    remote::MCPBridgeService service{
        platform::AppPaths::rootedAt(freshFolder()), main,
        [this]() -> std::shared_ptr<remote::BridgeEngine> { return engine; }, nullptr};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Service* const fixture = new Service;
    // The service reads at most 65,536 bytes; a little more shows the cut.
    if (size > 70'000) return 0;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) std::abort();
    // The writer runs beside the reader: the socket buffer may hold less.
    std::thread writer([&] {
        ::send(pair[1], data, size, MSG_NOSIGNAL);
        ::shutdown(pair[1], SHUT_WR);
    });
    fixture->service.handleConnection(pair[0]);
    writer.join();
    ::close(pair[0]);
    ::close(pair[1]);
    return 0;
}
