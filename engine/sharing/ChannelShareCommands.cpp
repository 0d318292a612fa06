// The remote channel command of qivra-share: switches a chat channel on for
// the senders named, with its bot token taken from standard input into the
// keyring, or switches it off.

#include <algorithm>
#include <cctype>

#include "engine/remote/ChannelSecretStore.h"
#include "engine/remote/ChannelStoreFile.h"
#include "engine/sharing/ShareCommandLine.h"
#include "engine/sharing/ShareCommands.h"
#include "platform/files/BoundedRead.h"
#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/SecretMarker.h"

namespace qivra {

namespace fs = std::filesystem;

namespace {

using share::UsageError;

// The channels a message can reach on Linux: Telegram by its own polling,
// the others through the webhook their relays post to.
ChannelType channelTypeNamed(const std::string& name) {
    for (const auto& [type, typeName] : coding::RawCoding<ChannelType>::cases) {
        if (typeName != name) continue;
        if (type == ChannelType::iMessage || type == ChannelType::whatsApp ||
            type == ChannelType::signal)
            throw std::runtime_error(name + " has no channel on Linux.");
        return type;
    }
    throw UsageError("channel takes telegram, slack, discord or teams, not \"" + name + "\".");
}

// "123,456" as sender identifiers: Telegram's numeric user ids, or the
// relay's sender names; never empty.
std::vector<std::string> senders(const std::string& list, ChannelType type) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto end = std::min(list.find(',', start), list.size());
        std::string id = list.substr(start, end - start);
        if (id.empty()) throw UsageError("--allow has an empty sender in \"" + list + "\".");
        if (type == ChannelType::telegram &&
            !std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); }))
            throw UsageError("Telegram senders are numeric user ids, not \"" + id + "\".");
        ids.push_back(std::move(id));
        start = end + 1;
    }
    return ids;
}

// The settings as they are now: a file that exists but does not read is
// never replaced by the defaults, which would lose what it held.
ChannelStore currentSettings(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) return ChannelStore::newDocument();
    try {
        return ChannelStoreFile::decode(
            platform::readFileUpToOrThrow(file, ChannelStoreFile::maxBytes));
    } catch (const DecodingError& error) {
        throw std::runtime_error(file.string() +
                                 " is not a channel settings file Qivra Pro can read; it was "
                                 "left as it is. " +
                                 error.what());
    }
}

}  // namespace

ShareCommands::Outcome ShareCommands::runChannel(const std::vector<std::string>& words) const {
    return share::guarded([&]() -> Outcome {
        const share::Arguments arguments(words, {"--allow", "--prefix"},
                                         {"--token-stdin", "--off"});
        arguments.expectCount(1, "channel");
        const ChannelType type = channelTypeNamed(arguments.positional()[0]);
        const bool off = arguments.has("--off");
        if (off == arguments.has("--allow"))
            throw UsageError("channel needs either --allow ID,... or --off.");
        if (off && (arguments.has("--prefix") || arguments.has("--token-stdin")))
            throw UsageError("channel --off takes no other option.");
        if (d_.storeInUse(d_.channelFile))
            throw std::runtime_error(
                "Qivra Pro is running and keeps the channel settings: quit it first.");

        ChannelStore settings = currentSettings(d_.channelFile);
        auto config = std::find_if(settings.configs.begin(), settings.configs.end(),
                                   [&](const ChannelConfig& c) { return c.channelType == type; });
        if (config == settings.configs.end()) {
            for (const auto& fresh : ChannelConfig::defaults())
                if (fresh.channelType == type) settings.configs.push_back(fresh);
            config = settings.configs.end() - 1;
        }
        const std::string name(coding::RawCoding<ChannelType>::cases[static_cast<int>(type)].raw);
        if (off) {
            config->isEnabled = false;
            ChannelStoreFile::save(d_.channelFile, settings);
            return {0, "The " + name + " channel is off.\n", ""};
        }

        config->allowedSenders = senders(*arguments.value("--allow"), type);
        if (const auto prefix = arguments.value("--prefix")) {
            if (platform::trimmedWhitespace(*prefix).empty())
                throw UsageError("--prefix needs some text.");
            config->triggerPrefix = *prefix;
        }
        const std::string account = ChannelSecretStore::apiTokenAccount(type);
        ChannelSecretStore keyring(d_.secretStore());
        if (arguments.has("--token-stdin")) {
            // Never an argument, which other users could read in the process list.
            const std::string token = platform::trimmedWhitespace(d_.standardInput());
            if (token.empty()) throw std::runtime_error("No token came on standard input.");
            if (!keyring.save(account, token))
                throw std::runtime_error(
                    "The desktop keyring did not keep the token, so nothing was changed. Start "
                    "or unlock the desktop keyring (gnome-keyring or KWallet) and try again.");
            config->apiToken = std::string(plugins::SecretMarker::keychain);
        } else if (type == ChannelType::telegram && !keyring.apiToken(*config)) {
            throw std::runtime_error(
                "The Telegram channel needs its bot token: give it on standard input with "
                "--token-stdin.");
        }
        config->isEnabled = true;
        settings.isGloballyEnabled = true;
        ChannelStoreFile::save(d_.channelFile, settings);
        const auto count = config->allowedSenders.size();
        return {0,
                "The " + name + " channel is on for " + std::to_string(count) +
                    (count == 1 ? " sender" : " senders") + ", heard after \"" +
                    config->triggerPrefix + "\". Start Qivra Pro to use it.\n",
                ""};
    });
}

}  // namespace qivra
