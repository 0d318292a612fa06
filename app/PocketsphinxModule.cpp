// The on-device speech recognizer's module (see BackendModules.h): pocketsphinx.

#include "app/BackendModules.h"
#include "platform/linux/PocketsphinxRecognizer.h"

extern "C" qivra::platform::SpeechRecognizer* qivraProMakeSpeechRecognizer() {
    return new qivra::platform::PocketsphinxRecognizer;
}
