#pragma once

#include <chrono>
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
// could start at once and the other thread runs no call, the reading thread
// keeps the call and runs it itself once the lines of that read are handled:
// the call starts without waking a worker. Should the call still run after
// `handOverAfter`, the other thread reads on meanwhile; a call that ends
// sooner hands nothing over, so a quick call wakes no other thread at all.
class MCPReaderRelay final : public MCPToolScheduler::Runner {
public:
    static constexpr std::chrono::nanoseconds defaultHandOver = std::chrono::milliseconds(2);

    MCPReaderRelay(int fd, MCPServer& server, std::size_t lineCap,
                   std::chrono::nanoseconds handOverAfter = defaultHandOver);
    ~MCPReaderRelay() override;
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
    // The waiting thread's alarm: rings after `delay`, or never for zero.
    void setAlarm(std::chrono::nanoseconds delay);
    // Until the alarm has rung (or rang before), without the lock.
    void awaitAlarm(std::unique_lock<std::mutex>& lock);

    const int fd_;
    MCPServer& server_;
    const std::chrono::nanoseconds handOverAfter_;
    // A timer: the only thing the waiting thread waits for.
    const int alarm_;
    MCPLineReader lines_;         // used by the reading thread only
    std::vector<char> buffer_;    // likewise
    std::function<void()> kept_;  // the call the reading thread keeps

    mutable std::mutex mutex_;
    std::thread::id reader_;
    bool started_ = false;  // a thread has taken the first turn
    bool offered_ = false;  // the reader runs a call: the other thread may read on
    int callsRunning_ = 0;  // calls the two threads run
    bool ended_ = false;
};

}  // namespace qivra::mcp
