#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/remote/LocalSocket.h"
#include "platform/paths/AppPaths.h"
#include "platform/time/TaskQueue.h"

namespace qivra::remote {

// A local service of the application: a Unix-domain stream socket in the
// private support folder, with its pid file, that serves one request per
// connection. The I/O queue starts, stops and accepts; a second serial
// queue hands accepted connections to the service's handler one at a time,
// in the order they came. Connections of other users are closed unanswered;
// beyond `maxPendingRequests` waiting connections a caller gets the busy
// reply at once.
//
// start, stop and pendingCount may be called from any thread except the
// service's own queues.
class LocalSocketService {
public:
    static constexpr int maxPendingRequests = 4;

    struct Setup {
        std::string socketName;     // "mcp-approval.sock"
        std::string pidName;        // "mcp-approval.pid"
        std::string ioLabel;        // "com.qivra.mcp-approval"
        std::string workLabel;      // "com.qivra.mcp-approval.prompts"
        std::string rejectionLine;  // logged for a peer of another user
        // Serves one connection on the work queue; the frame closes it after.
        std::function<void(int fd)> handle;
        // Answers a connection that found the service full.
        std::function<void(int fd)> busyReply;
        // Send and receive time-out of every accepted connection.
        std::chrono::milliseconds ioTimeout = std::chrono::seconds(5);
        PeerCredential peer = socketPeerUid;
    };

    LocalSocketService(const platform::AppPaths& paths, Setup setup);
    // Stops; connections still queued are closed without a reply.
    ~LocalSocketService();
    LocalSocketService(const LocalSocketService&) = delete;
    LocalSocketService& operator=(const LocalSocketService&) = delete;

    // Returns at once; on the I/O queue tears down and sets up again.
    void start();
    // Tears down on the I/O queue and returns when that is done: the
    // socket and pid files are gone. Connections already accepted finish.
    void stop();

    std::filesystem::path socketPath() const;
    std::filesystem::path pidPath() const;
    // Connections accepted and not yet finished (connections still inside
    // across a restart stay counted).
    int pendingCount() const;

private:
    // Each of these runs on the I/O queue.
    void setUp();
    void tearDown();
    void watch();
    void acceptPending();
    void admit(int fd);

    // Queues `task` on the I/O queue and wakes its poll.
    void onIoQueue(mcp::TaskQueue::Task task);

    // The descriptor that wakes the I/O queue's poll; closed last.
    class WakeUp {
    public:
        WakeUp();
        ~WakeUp();
        WakeUp(const WakeUp&) = delete;
        WakeUp& operator=(const WakeUp&) = delete;
        int fd() const { return fd_; }
        void signal() const;
        void drain() const;

    private:
        int fd_;
    };

    const platform::AppPaths paths_;
    const Setup setup_;
    WakeUp wakeUp_;
    std::atomic<bool> closing_ = false;
    // I/O queue state.
    int serverFD_ = -1;
    bool watchQueued_ = false;
    // Raised on the I/O queue, lowered by the work queue the moment a
    // connection is finished, so a caller's next connection never finds
    // its last one still counted.
    std::atomic<int> pendingCount_ = 0;
    // Declared last: the work queue goes first.
    mcp::TaskQueue queue_;
    mcp::TaskQueue workQueue_;
};

}  // namespace qivra::remote
