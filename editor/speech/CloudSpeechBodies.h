#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpClient.h"

namespace qivra::editor {

// The pure parts of the cloud speech requests: the bodies they send and the
// readers of what comes back. Any thread.

// A mono 16-bit PCM WAV image of `samples` (each clamped to ±1, scaled by
// 32767 and truncated). Throws std::length_error when the image would not
// fit the format's 32-bit sizes.
std::string wavData(std::span<const float> samples, int sampleRate);

// "qivra-" and a new upper-case UUID.
std::string newMultipartBoundary();

// A multipart/form-data body of the text fields (in order) and one file.
std::string multipartBody(const std::string& boundary,
                          const std::vector<std::pair<std::string, std::string>>& fields,
                          const std::string& fileFieldName, const std::string& fileName,
                          const std::string& mimeType, const std::string& fileBytes);
// The Meta request: the request JSON, then the WAV as "audio".
std::string metaMultipartBody(const std::string& boundary, const std::string& requestJSON,
                              const std::string& audio);

// The language name Meta's service takes for a language code; "English" for
// any code it does not list. Case matters.
std::string metaLanguageName(const std::string& code);
// The comma-separated keywords, each trimmed, empty ones dropped.
std::vector<std::string> metaKeywords(const std::string& setting);

// Throws CloudSpeechError::server for a status outside 200...299, with the
// status and the first 240 characters of the body (nothing when the body is
// not UTF-8).
void validateHTTPResponse(const platform::HttpResponse& response);

// The transcript in each service's reply. Each throws the JSON reader's
// error for a reply that is not JSON (or nests absurdly deep);
// `readMetaTranscript` and `readGeminiTranscript` throw
// CloudSpeechError::invalidResponse for another shape.
std::string readOpenAITranscript(const std::string& body);
std::string readMetaTranscript(const std::string& body);
std::string readGeminiTranscript(const std::string& body);

}  // namespace qivra::editor
