#include "engine/remote/ChannelManager.h"

#include <algorithm>
#include <future>

#include "engine/remote/ChannelStoreFile.h"
#include "engine/remote/MessageDecision.h"
#include "engine/remote/TelegramUpdates.h"
#include "engine/remote/WebhookRequest.h"
#include "platform/log/SystemLog.h"
#include "platform/paths/AppPaths.h"
#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/SecretMarker.h"

namespace qivra {

namespace {

using plugins::SecretMarker;

void log(const std::string& line) {
    platform::systemLog(ChannelManager::logPrefix + line);
}

std::string rawName(ChannelType type) {
    return std::string(coding::toRaw(type));
}

// Why a request got no answer, in words that never carry its address (the
// Bot API puts the token in the path).
std::string failureText(const platform::HttpError& error) {
    switch (error.kind()) {
        case platform::HttpError::Kind::timedOut:
            return "the request timed out";
        case platform::HttpError::Kind::cancelled:
            return "the request was cancelled";
        case platform::HttpError::Kind::transport:
            break;
    }
    return "no connection to the server";
}

bool usesWebhook(ChannelType type) {
    return type == ChannelType::whatsApp || type == ChannelType::slack ||
           type == ChannelType::discord || type == ChannelType::signal ||
           type == ChannelType::teams;
}

}  // namespace

ChannelManager::ChannelManager(Dependencies dependencies)
    : d_(std::move(dependencies)),
      secrets_(d_.secrets),
      telegramOffsets_(d_.storeFile.parent_path() / "TelegramOffset.json"),
      telegram_(d_.workers, d_.sleeper, d_.clock),
      iMessage_(d_.workers, d_.sleeper, d_.clock) {
    queue_.async([this] { load(); });
}

ChannelManager::~ChannelManager() {
    telegram_.stop();
    iMessage_.stop();
    d_.webhookListener.stop();
}

template <class F>
auto ChannelManager::onWorker(F work) -> decltype(work()) {
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto result = task.get_future();
    queue_.async([&task] { task(); });
    return result.get();
}

// --- operations --------------------------------------------------------------------

void ChannelManager::setOnRunShortcut(std::function<void(EntityID)> callback) {
    queue_.async([this, callback = std::move(callback)] { onRunShortcut_ = callback; });
}

void ChannelManager::setOnMessageReceived(std::function<void(const ChannelMessage&)> callback) {
    queue_.async([this, callback = std::move(callback)] { onMessageReceived_ = callback; });
}

void ChannelManager::setOnNotRun(std::function<void(const std::string&)> callback) {
    queue_.async([this, callback = std::move(callback)] { onNotRun_ = callback; });
}

void ChannelManager::start(std::shared_ptr<const DataStore> store) {
    if (running_.exchange(true)) return;
    queue_.async([this, store = std::move(store)] {
        dataStore_ = store;
        startAdapters();
    });
}

void ChannelManager::stop() {
    running_ = false;
    queue_.async([this] { stopAdapters(); });
}

void ChannelManager::save() {
    queue_.async([this] { saveNow(); });
}

void ChannelManager::updateConfig(ChannelConfig config) {
    onWorker([&] {
        auto found = std::find_if(store_.configs.begin(), store_.configs.end(), [&](const auto& c) {
            return c.channelType == config.channelType;
        });
        if (found != store_.configs.end())
            *found = config;
        else
            store_.configs.push_back(config);
        saveNow();
    });
}

bool ChannelManager::setAPIToken(std::optional<std::string> token, ChannelType type) {
    return onWorker([&] {
        const std::string value = token.value_or("");
        if (!secrets_.save(ChannelSecretStore::apiTokenAccount(type), value)) {
            // No plaintext fallback: the file keeps what it held.
            if (platform::trimmedWhitespace(value).empty())
                log("The " + rawName(type) + " token could not be removed: no keyring answers.");
            else
                log("The " + rawName(type) +
                    " token was not saved: no keyring answers, and a token is never written to "
                    "ChannelStore.json in clear. Enter it again once a keyring (GNOME Keyring, "
                    "KWallet) runs.");
            return false;
        }
        for (auto& config : store_.configs) {
            if (config.channelType != type) continue;
            if (platform::trimmedWhitespace(value).empty())
                config.apiToken.reset();
            else
                config.apiToken = std::string(SecretMarker::keychain);
            break;
        }
        saveNow();
        return true;
    });
}

ChannelStore ChannelManager::channelStore() {
    return onWorker([this] { return store_; });
}

std::optional<ChannelConfig> ChannelManager::config(ChannelType type) {
    return onWorker([&]() -> std::optional<ChannelConfig> {
        for (const auto& config : store_.configs)
            if (config.channelType == type) return config;
        return std::nullopt;
    });
}

std::optional<std::string> ChannelManager::apiToken(ChannelType type) {
    return onWorker([&]() -> std::optional<std::string> {
        for (const auto& config : store_.configs)
            if (config.channelType == type) return secrets_.apiToken(config);
        return std::nullopt;
    });
}

std::optional<std::string> ChannelManager::resolvedWebhookAuthToken() {
    return onWorker([this] { return secrets_.webhookAuthToken(store_); });
}

std::optional<std::string> ChannelManager::processIncomingMessage(const ChannelMessage& message,
                                                                  const DataStore& store) {
    return onWorker([&] {
        const MessageDecision decision = decideMessage(store_, message, store);
        if (decision.shortcut) {
            if (onRunShortcut_) onRunShortcut_(*decision.shortcut);
            if (onMessageReceived_) onMessageReceived_(message);
        }
        return decision.reply;
    });
}

void ChannelManager::sendReply(const ChannelMessage& message, const std::string& text) {
    queue_.async([this, message, text] { deliverReply(message, text); });
}

void ChannelManager::waitUntilIdle() {
    queue_.sync();
}

std::uint16_t ChannelManager::webhookPort() const {
    return d_.webhookListener.isListening() ? d_.webhookListener.boundPort() : 0;
}

// --- on the worker -------------------------------------------------------------------

void ChannelManager::load() {
    try {
        platform::AppPaths::ensureFolder(d_.storeFile.parent_path());
    } catch (const std::exception&) {
        // Saving reports the folder's trouble when it matters.
    }
    auto loaded = ChannelStoreFile::load(d_.storeFile, d_.clock.now());
    store_ = std::move(loaded.store);
    keptAside_ = loaded.keptAside.has_value();
    if (keptAside_) log(*loaded.keptAside);
    if (secrets_.migrate(store_)) {
        saveNow();
        log("Migrated channel tokens into the keyring");
    }
}

void ChannelManager::saveNow() {
    secrets_.migrate(store_);
    try {
        ChannelStoreFile::save(d_.storeFile, store_);
        // The settings saved are the user's now.
        keptAside_ = false;
    } catch (const std::exception& error) {
        log(std::string("Cannot write the channel settings: ") + error.what());
    }
}

void ChannelManager::startAdapters() {
    if (keptAside_) {
        log("Not starting adapters: " + d_.storeFile.filename().string() + " was kept aside");
        return;
    }
    if (!store_.isGloballyEnabled) {
        log("Globally disabled — not starting adapters");
        return;
    }
    int enabled = 0;
    for (const auto& config : store_.configs) {
        if (!config.isEnabled) continue;
        ++enabled;
        if (usesWebhook(config.channelType))
            startWebhookListener();
        else if (config.channelType == ChannelType::telegram)
            startTelegram(config);
        else
            startIMessage();
    }
    log("Started (" + std::to_string(enabled) + " channel(s) enabled)");
}

void ChannelManager::stopAdapters() {
    telegram_.stop();
    iMessage_.stop();
    d_.webhookListener.stop();
    dataStore_.reset();
    log("Stopped all adapters");
}

void ChannelManager::handOver(const ChannelMessage& message, bool late) {
    if (!dataStore_) {
        if (onMessageReceived_) onMessageReceived_(message);
        return;
    }
    const MessageDecision decision = decideMessage(store_, message, *dataStore_, late);
    if (decision.tooLate) {
        const std::string note = "A command from " + rawName(message.channelType) + " sender " +
                                 message.senderID +
                                 " arrived too late and was not run: " + message.text;
        log(note);
        if (onNotRun_) onNotRun_(note);
    }
    if (decision.shortcut) {
        if (onRunShortcut_) onRunShortcut_(*decision.shortcut);
        if (onMessageReceived_) onMessageReceived_(message);
    }
    // Only senders on the allow-list hear back, and only when the channel
    // asks for results: a stranger learns nothing, not even a refusal.
    if (!decision.reply || !decision.senderAllowed) return;
    for (const auto& config : store_.configs) {
        if (config.channelType != message.channelType) continue;
        if (config.sendResultsBack) deliverReply(message, *decision.reply);
        break;
    }
}

// --- Telegram --------------------------------------------------------------------------

void ChannelManager::startTelegram(const ChannelConfig& config) {
    if (telegram_.isRunning()) return;
    const auto token = secrets_.apiToken(config);
    if (!token) return;
    // Resumes where the last run stopped: its first poll confirms what that
    // run handed over, so nothing runs twice across a quit or a crash.
    telegramBot_ = TelegramOffsetFile::botID(*token);
    telegramOffset_ = telegramOffsets_.load(telegramBot_);
    telegram_.start(platform::seconds(1), platform::seconds(1),
                    [this, token = *token](std::stop_token stop) { pollTelegram(token, stop); });
    log("Telegram adapter started (long polling)");
}

void ChannelManager::pollTelegram(const std::string& token, std::stop_token stop) {
    platform::HttpResponse response;
    try {
        response =
            d_.http.send(telegram::pollRequest(d_.telegramBaseURL, token, telegramOffset_), stop);
    } catch (const std::exception&) {
        return;  // the next firing polls again
    }
    auto updates = telegram::parseUpdates(response.body, telegramOffset_);
    if (updates.nextOffset && *updates.nextOffset != telegramOffset_) {
        // On disk before anything runs. When it cannot be kept, nothing runs
        // and the offset stays: the next poll fetches the same updates again.
        try {
            telegramOffsets_.store(telegramBot_, *updates.nextOffset);
            telegramOffsetFailureLogged_ = false;
        } catch (const std::exception& error) {
            if (!std::exchange(telegramOffsetFailureLogged_, true))
                log(std::string("Telegram messages wait: cannot keep the update offset: ") +
                    error.what());
            return;
        }
        telegramOffset_ = *updates.nextOffset;
    }
    const platform::TimePoint read = d_.clock.now();
    for (auto& message : updates.messages) {
        const bool late = read - message.timestamp > longestCommandWait;
        queue_.async([this, late, message = std::move(message)] {
            log("Telegram from " + message.senderID + " (" +
                message.senderName.value_or("unknown") + "): " + message.text);
            handOver(message, late);
        });
    }
}

// --- iMessage --------------------------------------------------------------------------

void ChannelManager::startIMessage() {
    if (iMessage_.isRunning()) return;
    if (!d_.messages.status().available) {
        if (!std::exchange(iMessageUnavailableLogged_, true))
            log("iMessage is not available on Linux");
        return;
    }
    iMessage_.start(platform::seconds(2), platform::seconds(5),
                    [this](std::stop_token) { pollIMessage(); });
    log("iMessage adapter started (polling every 5s)");
}

void ChannelManager::pollIMessage() {
    const auto output = d_.messages.runScript(imessage::readScript());
    if (!output || output->empty()) return;
    for (auto& record : imessage::parseRecords(*output)) {
        if (!handledMessageIDs_.insert(record.id)) continue;
        ChannelMessage message{platform::Uuid::random(),
                               ChannelType::iMessage,
                               std::move(record.sender),
                               std::nullopt,
                               std::move(record.text),
                               d_.clock.now(),
                               true};
        queue_.async([this, message = std::move(message)] {
            log("iMessage from " + message.senderID + ": " + message.text);
            handOver(message);
        });
    }
}

// --- webhook ---------------------------------------------------------------------------

void ChannelManager::startWebhookListener() {
    if (d_.webhookListener.isListening()) return;
    if (!secrets_.webhookAuthToken(store_)) {
        const std::string token = ChannelStore::generateWebhookAuthToken();
        if (secrets_.save(ChannelSecretStore::webhookAuthTokenAccount, token))
            store_.webhookAuthToken = std::string(SecretMarker::keychain);
        saveNow();
    }
    const auto expected = secrets_.webhookAuthToken(store_);
    if (!expected) {
        log("Webhook listener not started — missing auth token");
        return;
    }
    platform::HttpListenOptions options;
    options.host = store_.webhookBindLocalhost ? "127.0.0.1" : "0.0.0.0";
    options.port = store_.webhookPort == 0 ? ChannelStore::defaultWebhookPort : store_.webhookPort;
    const auto failure = d_.webhookListener.start(
        options, [this, expected](const platform::HttpServerRequest& request) {
            auto outcome = webhook::answer(request, expected, d_.clock.now());
            if (outcome.message) {
                queue_.async([this, message = std::move(*outcome.message)] {
                    log("Webhook " + rawName(message.channelType) + ": " + message.text);
                    handOver(message);
                });
            }
            return outcome.response;
        });
    if (failure) {
        log("Failed to start webhook listener: " + *failure);
        return;
    }
    log("Webhook listener ready on port " + std::to_string(d_.webhookListener.boundPort()));
    if (!store_.webhookBindLocalhost && !clearTextWarned_) {
        clearTextWarned_ = true;
        log("The webhook listens on every network interface over plain HTTP: its token and "
            "messages cross the network in clear. Put a TLS reverse proxy (nginx, Caddy) in "
            "front of it, or keep it on 127.0.0.1.");
    }
}

// --- replies ---------------------------------------------------------------------------

void ChannelManager::deliverReply(const ChannelMessage& message, const std::string& text) {
    const ChannelConfig* config = nullptr;
    for (const auto& candidate : store_.configs)
        if (candidate.channelType == message.channelType) {
            config = &candidate;
            break;
        }
    switch (message.channelType) {
        case ChannelType::iMessage:
            d_.workers.async(
                [&bridge = d_.messages, script = imessage::sendScript(message.senderID, text)] {
                    bridge.runScript(script);
                });
            return;
        case ChannelType::telegram: {
            const auto token = config ? secrets_.apiToken(*config) : std::nullopt;
            if (token)
                post(telegram::sendMessageRequest(d_.telegramBaseURL, *token, message.senderID,
                                                  text),
                     "Telegram reply error: ");
            return;
        }
        case ChannelType::slack:
        case ChannelType::discord:
        case ChannelType::teams: {
            if (!config || !config->webhookURL) return;
            Json body{{"text", text}};
            if (message.channelType == ChannelType::teams) body["@type"] = "MessageCard";
            platform::HttpRequest request;
            request.url = *config->webhookURL;
            request.headers = {{"Content-Type", "application/json"}};
            request.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
            post(std::move(request), "Webhook reply error: ");
            return;
        }
        case ChannelType::whatsApp:
        case ChannelType::signal:
            log("Reply not natively supported for " + rawName(message.channelType) +
                " — use external bridge");
            return;
    }
}

void ChannelManager::post(platform::HttpRequest request, std::string what) {
    d_.workers.async([&http = d_.http, request = std::move(request), what = std::move(what)] {
        try {
            http.send(request);
        } catch (const platform::HttpError& error) {
            log(what + failureText(error));
        }
    });
}

}  // namespace qivra
