#pragma once

#include <mutex>

namespace qivra {

// Tells the engine's hotkey matcher and push-to-talk to ignore hotkeys while
// the editor records one. A counter, so two recorders open at once must both
// end before hotkeys work again. The engine owns it and hands it to the
// editor's recorders and to push-to-talk. Callable from any thread.
class HotkeyRecordingState {
public:
    bool isRecording() const;
    void begin();
    // Never below 0: an end without a begin changes nothing.
    void end();

private:
    mutable std::mutex mutex_;
    int recorders_ = 0;
};

}  // namespace qivra
