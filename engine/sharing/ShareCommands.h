#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sharing/SkillCatalogue.h"
#include "platform/net/HttpClient.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Clock.h"

namespace qivra {

// The commands of `qivra-share`, run in-process so tests drive them without
// a child process. The program's main chooses what they depend on.
class ShareCommands {
public:
    struct Dependencies {
        const platform::Clock& clock;
        // True when `store` must not be written now (the running application
        // owns it); such a command is refused before it reads anything.
        std::function<bool(const std::filesystem::path& store)> storeInUse;
        // Facts about this machine for the support report.
        std::function<std::map<std::string, std::string>()> environment;
        // Where installed skills live, and the catalogue skill download
        // installs from.
        std::filesystem::path skillsFolder;
        SkillCatalogue skillCatalogue;
        // An HTTP client that also trusts the certificates in `caFile`.
        std::function<std::unique_ptr<platform::HttpClient>(
            const std::optional<std::filesystem::path>& caFile)>
            httpClient;
        // ChannelStore.json, and the keyring its tokens go to (made when a
        // command needs it, so others never wait for a keyring).
        std::filesystem::path channelFile;
        std::function<platform::SecretStore&()> secretStore;
        // All of standard input, for a secret that must not be an argument.
        std::function<std::string()> standardInput;
    };

    struct Outcome {
        int status = 0;   // 0 done, 1 failed, usageStatus for a wrong command line
        std::string out;  // the summary or document
        std::string err;  // the error text
    };

    explicit ShareCommands(Dependencies dependencies) : d_(std::move(dependencies)) {}

    // `arguments` without the program name. Stores are written atomically,
    // and only after the whole operation succeeded.
    Outcome run(const std::vector<std::string>& arguments) const;

    static std::string usage();
    static constexpr int usageStatus = 2;

private:
    Outcome runSkill(const std::vector<std::string>& arguments) const;
    Outcome runBridge(const std::vector<std::string>& arguments) const;
    Outcome runChannel(const std::vector<std::string>& arguments) const;

    Dependencies d_;
};

}  // namespace qivra
