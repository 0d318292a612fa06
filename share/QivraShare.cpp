// qivra-share: the composition root of the sharing commands. It chooses the
// real clock, the user's folders and the instance lock; the commands
// themselves live in the engine library.

#include <exception>
#include <iostream>
#include <iterator>
#include <system_error>

#include "engine/sharing/ShareCommands.h"
#include "engine/sharing/SkillCatalogue.h"
#include "platform/BuildOrigin.h"
#include "platform/files/InstanceLock.h"
#include "platform/files/PrivateFolder.h"
#include "platform/linux/JournalLogSink.h"
#include "platform/linux/SecretStoreFactory.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/paths/AppPaths.h"
#include "platform/paths/EarlierFolders.h"
#include "platform/paths/InstallLocation.h"
#include "share/SupportEnvironment.h"

namespace {

namespace fs = std::filesystem;
using namespace qivra;

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::equivalent(a, b, error)) return true;
    return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error) && !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::selectedBackend() == platform::Backend::Linux)
        platform::useSystemLogSink(std::make_unique<platform::JournalLogSink>("qivra-share"));
    try {
        const platform::AppPaths paths = platform::AppPaths::fromEnvironment();
        const fs::path liveStore = paths.localDataFolder() / "DataStore.json";
        const fs::path channelFile = paths.channelFolder() / "ChannelStore.json";
        // The application's own lock, held until the command ends: while
        // another process holds it the live store is the application's, and
        // while this one does the application cannot start and save over
        // what the command writes.
        platform::createPrivateFolders(paths.localDataFolder());
        const auto lock = platform::InstanceLock::acquire(paths.instanceLockFile());
        const bool applicationRunning = lock.outcome() == platform::InstanceLock::Outcome::busy;
        platform::SystemClock clock;
        // With the application not running, what earlier builds left is moved here.
        if (lock.outcome() == platform::InstanceLock::Outcome::held)
            platform::moveEarlierFolders(paths, clock.now());
        std::unique_ptr<platform::SecretStore> keyring;
        // The packages installed with the program unless a registry is
        // configured (a mirror, a test server); the packages' digests decide
        // what installs.
        const SkillCatalogue catalogue = SkillCatalogue::chosen(
            platform::processEnvironment()("QIVRA_SKILL_REGISTRY"),
            platform::programDataFolder("/proc/self/exe", buildTree, buildProgramData));
        const ShareCommands commands({
            clock,
            [&](const fs::path& store) {
                return applicationRunning &&
                       (sameFile(store, liveStore) || sameFile(store, channelFile));
            },
            [&] { return share::supportEnvironment(applicationRunning); },
            paths.skillsFolder(),
            catalogue,
            [](const std::optional<fs::path>& caFile) -> std::unique_ptr<platform::HttpClient> {
                return std::make_unique<platform::CurlHttpClient>(caFile);
            },
            channelFile,
            [&]() -> platform::SecretStore& {
                if (!keyring) keyring = platform::makeSecretStore(platform::selectedBackend());
                return *keyring;
            },
            [] { return std::string(std::istreambuf_iterator<char>(std::cin), {}); },
        });
        const auto outcome = commands.run({argv + 1, argv + argc});
        std::cout << outcome.out << std::flush;
        std::cerr << outcome.err << std::flush;
        return outcome.status;
    } catch (const std::exception& error) {
        std::cerr << "qivra-share: " << error.what() << "\n";
        return 1;
    }
}
