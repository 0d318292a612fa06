#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

#include "platform/secrets/SecretStore.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/MainQueue.h"
#include "platform/time/Sleeper.h"

namespace qivra::platform {

// The product's way to the keyring, so that a locked or silent keyring never
// holds start-up or the main thread. From its making until the keyring is
// open, a worker asks the keyring every `checkInterval` whether it is locked
// (a call that never prompts and has its own time-out); at the first locked
// answer it asks once for the unlock prompt. Meanwhile a call made on a
// worker waits, without spinning, until the keyring opens or the gate
// closes; a call made on the main thread waits for the first answer alone
// (at most `firstCheckWait`), then fails at once with `waitingText`.
// Once the keyring is open (or when there is none at all) every call goes
// straight to it, so secrets held back become available without a restart.
// Any thread may call.
class KeyringGate final : public SecretStore {
public:
    static constexpr const char* waitingText = "Waiting for the keyring to unlock";
    static constexpr Duration checkInterval = seconds(1);
    static constexpr std::chrono::milliseconds firstCheckWait{1000};

    struct Setup {
        SecretStore& keyring;
        BackgroundQueue& workers;
        Sleeper& sleeper;
        MainQueue& main;
        // Called on the main thread whenever waiting() changes.
        std::function<void()> onChange;
    };
    explicit KeyringGate(Setup setup);
    // Closes the gate; its watch ends at its next check.
    ~KeyringGate() override;
    KeyringGate(const KeyringGate&) = delete;
    KeyringGate& operator=(const KeyringGate&) = delete;

    // `waitingText` while the keyring holds secrets back; nothing once it
    // is open or when none runs.
    std::optional<std::string> waiting() const;
    // Calls that wait return with `waitingText`, and later ones do so at
    // once while the keyring is still closed; calls already at the keyring
    // are abandoned: call it as the application quits, before its workers
    // are joined.
    void close();

    SeamStatus status() override;
    KeyringAccess access() override;
    void requestUnlock() override;
    SecretResult read(std::string_view service, std::string_view account) override;
    SecretResult store(std::string_view service, std::string_view account,
                       std::string_view secret) override;
    SecretResult remove(std::string_view service, std::string_view account) override;
    void abandonCalls() override;

private:
    enum class State { checking, open, waiting };
    // What the gate and its watch share: the watch may outlive the gate
    // by one check.
    struct Shared {
        explicit Shared(Setup setup) : setup(std::move(setup)) {}
        Setup setup;
        std::mutex mutex;
        std::condition_variable changed;
        State state = State::checking;
        bool closed = false;
        std::stop_source stop;
    };
    static void watch(const std::shared_ptr<Shared>& shared);
    static void setState(const std::shared_ptr<Shared>& shared, State state);
    // Whether a call may go to the keyring: waits on a worker, never on the
    // main thread.
    bool passable();

    std::shared_ptr<Shared> shared_;
};

}  // namespace qivra::platform
