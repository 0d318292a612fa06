#pragma once

// The recognitions the speech manager runs: a dictation on the platform
// recognizer, and the wake listener. Private to the manager's files.
#include <memory>
#include <mutex>

#include "editor/speech/MicrophoneStream.h"
#include "editor/speech/SpeechManager.h"
#include "platform/speech/SpeechRecognizer.h"

namespace qivra::editor {

// The platform route's objects, from its start to its tear-down. The
// microphone's worker appends to the task; the main thread ends it.
struct SpeechManager::RecognitionRun {
    std::uint64_t run = 0;
    std::shared_ptr<MicrophoneStream> microphone;
    std::mutex lock;
    std::unique_ptr<platform::RecognitionTask> task;
    bool audioEnded = false;

    // No more audio: the recognizer gives its final result.
    void endAudio() {
        if (microphone) microphone->stop();
        std::lock_guard guard(lock);
        if (audioEnded || !task) return;
        audioEnded = true;
        task->finish();
    }
    void cancel() {
        if (microphone) microphone->stop();
        std::lock_guard guard(lock);
        audioEnded = true;
        if (task) task->cancel();
    }
};

// The wake listener: the microphone's worker appends to the current task;
// the main thread replaces and ends it.
struct SpeechManager::WakeListener {
    std::shared_ptr<MicrophoneStream> microphone;
    std::mutex lock;
    std::unique_ptr<platform::RecognitionTask> task;

    void replaceTask(std::unique_ptr<platform::RecognitionTask> next) {
        std::unique_ptr<platform::RecognitionTask> old;
        {
            std::lock_guard guard(lock);
            old = std::exchange(task, std::move(next));
        }
        if (old) old->cancel();
    }
};

}  // namespace qivra::editor
