// The local speech recognizer's module (see BackendModules.h): whisper.cpp.

#include "app/BackendModules.h"
#include "platform/linux/WhisperCppBackend.h"

extern "C" qivra::platform::WhisperBackend* qivraProMakeWhisperBackend() {
    return new qivra::platform::WhisperCppBackend;
}
