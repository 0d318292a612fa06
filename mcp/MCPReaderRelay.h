#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "mcp/MCPLineReader.h"
#include "mcp/MCPToolScheduler.h"

namespace qivra::mcp {

class MCPServer;

// Reads the protocol input on two threads that take turns: one reads while
// the other waits or runs a tool call. When a line starts a call its queue
// could start at once and the other thread is waiting, the reading thread
// keeps the call, lets the other thread read on, and runs the call itself
// once the lines of that read are handled: the call starts without waking
// a worker first, and the input is still read while it runs.
class MCPReaderRelay final : public MCPToolScheduler::Runner {
public:
    MCPReaderRelay(int fd, MCPServer& server, std::size_t lineCap);
    MCPReaderRelay(const MCPReaderRelay&) = delete;
    MCPReaderRelay& operator=(const MCPReaderRelay&) = delete;

    // Reads until the input ends or fails, on the calling thread and one
    // more, both named "qivra.mcp.stdin-reader"; `atEnd` runs on the thread that saw the end, and
    // no thread reads after it. Returns once both threads have stopped (a call one of them runs is
    // finished first).
    void run(const std::function<void()>& atEnd);

    bool canTakeCall() const override;
    void takeCall(std::function<void()> call) override;

private:
    // One thread's turns, until the input ends.
    void takeTurns(const std::function<void()>& atEnd);
    // Reads once and handles the lines; false at the end of the input.
    bool readOnce();

    const int fd_;
    MCPServer& server_;
    MCPLineReader lines_;         // used by the reading thread only
    std::vector<char> buffer_;    // likewise
    std::function<void()> kept_;  // the call the reading thread keeps

    mutable std::mutex mutex_;
    std::condition_variable turnFree_;
    bool turnTaken_ = false;
    std::thread::id reader_;
    int waiting_ = 0;             // threads waiting for the turn
    bool started_ = false;        // the first turn was taken
    bool awaitingOther_ = false;  // the first reader waits for the other thread
    bool ended_ = false;
};

}  // namespace qivra::mcp
