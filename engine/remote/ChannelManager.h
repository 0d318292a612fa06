#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/remote/ChannelSecretStore.h"
#include "engine/remote/IMessageRecords.h"
#include "engine/remote/PollingWorker.h"
#include "engine/remote/TelegramOffsetFile.h"
#include "models/EntityID.h"
#include "models/channels/ChannelMessage.h"
#include "models/channels/ChannelStore.h"
#include "models/store/DataStore.h"
#include "platform/messages/MessagesBridge.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpListener.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/Clock.h"
#include "platform/time/Sleeper.h"
#include "platform/time/TaskQueue.h"

namespace qivra {

// Runs shortcuts named in chat messages: owns ChannelStore.json, starts and
// stops the Telegram, iMessage and webhook adapters, and decides for every
// message whether its sender may run anything and what the reply is.
//
// Threads: every state change happens on one serial worker,
// "com.qivra.channelmanager"; the public operations hand their work to it.
// start, stop, save and the setters return at once; the readers and
// processIncomingMessage wait for the worker's answer (never call them from
// a callback, which runs on that worker). Long polls wait on background
// workers and hand what they fetched to the serial worker in order, so a
// pending poll never holds up a webhook message.
class ChannelManager {
public:
    struct Dependencies {
        platform::SecretStore& secrets;
        platform::HttpClient& http;
        platform::HttpListener& webhookListener;
        platform::MessagesBridge& messages;
        platform::BackgroundQueue& workers;
        platform::Sleeper& sleeper;
        const platform::Clock& clock;
        // ChannelStore.json; its folder is made (0700) when missing. The
        // Telegram offset is kept beside it (TelegramOffset.json).
        std::filesystem::path storeFile;
        std::string telegramBaseURL = "https://api.telegram.org";
    };

    // Reads the settings (defaults when missing or bad) and moves plain
    // tokens into the keyring, on the worker.
    explicit ChannelManager(Dependencies dependencies);
    // Stops the adapters and ends the worker.
    ~ChannelManager();
    ChannelManager(const ChannelManager&) = delete;
    ChannelManager& operator=(const ChannelManager&) = delete;

    // Called on the worker with the shortcut a message asked for.
    void setOnRunShortcut(std::function<void(EntityID)> callback);
    // Called on the worker with each accepted message, and with every message
    // while no data store is held.
    void setOnMessageReceived(std::function<void(const ChannelMessage&)> callback);
    // Called on the worker with a line for the activity log when a command
    // was not run (one that arrived too late).
    void setOnNotRun(std::function<void(const std::string&)> callback);

    // Holds `store` for name look-ups (a snapshot, shared with the engine's
    // workers: later edits count from the next start) and starts the enabled
    // adapters, unless globally off.
    void start(std::shared_ptr<const DataStore> store);
    void stop();
    bool isRunning() const { return running_; }

    void save();
    void updateConfig(ChannelConfig config);
    // Keeps `token` in the keyring (nothing removes it) and the marker in
    // the file; false, with the file as it was and one line saying why, when
    // no keyring answers: a token is never written in clear.
    bool setAPIToken(std::optional<std::string> token, ChannelType type);

    ChannelStore channelStore();
    std::optional<ChannelConfig> config(ChannelType type);
    std::optional<std::string> apiToken(ChannelType type);
    std::optional<std::string> resolvedWebhookAuthToken();
    // Decides about one message (and runs what it names); the reply text,
    // or nothing when the message is not meant for us.
    std::optional<std::string> processIncomingMessage(const ChannelMessage& message,
                                                      const DataStore& store);
    // Delivers `text` to the message's sender over its channel.
    void sendReply(const ChannelMessage& message, const std::string& text);

    // Waits until the worker has handled everything handed to it so far.
    void waitUntilIdle();
    // Where the webhook listens, once it does (0 before).
    std::uint16_t webhookPort() const;

    static constexpr const char* logPrefix = "[ChannelManager] ";
    // A Telegram command sent longer ago than this when it is read is not
    // run: Telegram keeps messages for a day, and those sent while the
    // computer was off would otherwise all run at its next start.
    static constexpr platform::Duration longestCommandWait = std::chrono::minutes(10);

private:
    // Everything below runs on the worker.
    void load();
    void saveNow();
    void startAdapters();
    void stopAdapters();
    void startTelegram(const ChannelConfig& config);
    void startIMessage();
    void startWebhookListener();
    void handOver(const ChannelMessage& message, bool late = false);
    void deliverReply(const ChannelMessage& message, const std::string& text);
    void post(platform::HttpRequest request, std::string what);
    // On the polling workers.
    void pollTelegram(const std::string& token, std::stop_token stop);
    void pollIMessage();

    template <class F>
    auto onWorker(F work) -> decltype(work());

    Dependencies d_;
    ChannelSecretStore secrets_;
    ChannelStore store_;
    // The file did not decode at loading: the defaults stand in until saved.
    bool keptAside_ = false;
    std::shared_ptr<const DataStore> dataStore_;
    std::function<void(EntityID)> onRunShortcut_;
    std::function<void(const ChannelMessage&)> onMessageReceived_;
    std::function<void(const std::string&)> onNotRun_;
    std::atomic<bool> running_{false};
    // The Telegram poller's alone, like the offset it keeps on disk.
    TelegramOffsetFile telegramOffsets_;
    std::string telegramBot_;
    std::int64_t telegramOffset_ = 0;
    bool telegramOffsetFailureLogged_ = false;
    imessage::HandledIds handledMessageIDs_;  // the iMessage poller's alone
    bool iMessageUnavailableLogged_ = false;
    bool clearTextWarned_ = false;  // the listener on every interface, told once
    PollingWorker telegram_;
    PollingWorker iMessage_;
    // Declared last: destroyed first, running what is still queued while
    // everything it uses is still here.
    mcp::TaskQueue queue_{"com.qivra.channelmanager", 1};
};

}  // namespace qivra
