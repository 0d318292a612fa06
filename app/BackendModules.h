#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/HttpListener.h"
#include "platform/script/JavaScriptRuntime.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/speech/WhisperBackend.h"

namespace qivra::app {

// Backends whose libraries cost memory as soon as they are mapped (libcurl's
// chain with GnuTLS and OpenSSL, which their constructors initialise; QML
// for JavaScript; whisper.cpp with its thread library; pocketsphinx with
// LAPACK and gfortran) sit in modules beside the program, loaded by
// the application the first time it needs them (platform/ondemand/). Each module's entry point
// (extern "C", found with dlsym) makes the backend, owned by the caller.
using MakeHttpClient = platform::HttpClient*();
inline constexpr const char* httpClientModule = "qivra-pro-http.so";
inline constexpr const char* makeHttpClientSymbol = "qivraProMakeHttpClient";

using MakeHttpListener = platform::HttpListener*();
inline constexpr const char* httpListenerModule = "qivra-pro-webhook.so";
inline constexpr const char* makeHttpListenerSymbol = "qivraProMakeHttpListener";

using MakeJavaScriptRuntime = platform::JavaScriptRuntime*();
inline constexpr const char* javaScriptModule = "qivra-pro-javascript.so";
inline constexpr const char* makeJavaScriptRuntimeSymbol = "qivraProMakeJavaScriptRuntime";

using MakeWhisperBackend = platform::WhisperBackend*();
inline constexpr const char* whisperModule = "qivra-pro-whisper.so";
inline constexpr const char* makeWhisperBackendSymbol = "qivraProMakeWhisperBackend";

using MakeSpeechRecognizer = platform::SpeechRecognizer*();
inline constexpr const char* speechRecognizerModule = "qivra-pro-pocketsphinx.so";
inline constexpr const char* makeSpeechRecognizerSymbol = "qivraProMakeSpeechRecognizer";

}  // namespace qivra::app
