#pragma once

namespace qivra {

// Tells the engine to ignore hotkeys while the editor records one. A counter,
// so two recorders open at once must both end before hotkeys work again.
class HotkeyRecordingState {
public:
    static bool isRecording();
    static void begin();
    // Never below 0: an end without a begin changes nothing.
    static void end();
};

}  // namespace qivra
