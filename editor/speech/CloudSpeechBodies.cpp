#include "editor/speech/CloudSpeechBodies.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>

#include "editor/speech/CloudSpeechError.h"
#include "platform/random/Uuid.h"
#include "platform/text/Graphemes.h"
#include "platform/text/JsonNesting.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"

namespace qivra::editor {

namespace {

void appendLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

constexpr std::size_t maxReplyNesting = 64;

nlohmann::json parseReply(const std::string& body) {
    if (platform::jsonNestsDeeperThan(body, maxReplyNesting)) {
        throw nlohmann::json::parse_error::create(
            101, 0, "the reply nests deeper than " + std::to_string(maxReplyNesting) + " levels",
            nullptr);
    }
    return nlohmann::json::parse(body);
}

}  // namespace

std::string wavData(std::span<const float> samples, int sampleRate) {
    const std::uint64_t dataSize = 2 * std::uint64_t(samples.size());
    if (36 + dataSize > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("The recording is too long to send.");
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    appendLE(out, std::uint32_t(36 + dataSize), 4);
    out += "WAVEfmt ";
    appendLE(out, 16, 4);
    appendLE(out, 1, 2);
    appendLE(out, 1, 2);
    appendLE(out, std::uint32_t(sampleRate), 4);
    appendLE(out, std::uint32_t(sampleRate) * 2, 4);
    appendLE(out, 2, 2);
    appendLE(out, 16, 2);
    out += "data";
    appendLE(out, std::uint32_t(dataSize), 4);
    for (const float sample : samples) {
        // Not below 1.0, a non-number included, is the top value.
        const auto value = !(sample < 1.0f) ? std::int16_t(32767)
                                            : std::int16_t(std::max(sample, -1.0f) * 32767.0f);
        appendLE(out, std::uint16_t(value), 2);
    }
    return out;
}

std::string newMultipartBoundary() {
    auto uuid = platform::Uuid::random().uuidString();
    std::transform(uuid.begin(), uuid.end(), uuid.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return "qivra-" + uuid;
}

std::string multipartBody(const std::string& boundary,
                          const std::vector<std::pair<std::string, std::string>>& fields,
                          const std::string& fileFieldName, const std::string& fileName,
                          const std::string& mimeType, const std::string& fileBytes) {
    std::string body;
    for (const auto& [key, value] : fields) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + key + "\"\r\n\r\n";
        body += value + "\r\n";
    }
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + fileFieldName + "\"; filename=\"" +
            fileName + "\"\r\n";
    body += "Content-Type: " + mimeType + "\r\n\r\n";
    body += fileBytes;
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

std::string metaMultipartBody(const std::string& boundary, const std::string& requestJSON,
                              const std::string& audio) {
    std::string body = "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"request\"\r\n";
    body += "Content-Type: application/json\r\n\r\n";
    body += requestJSON;
    body += "\r\n--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"audio\"; filename=\"speech.wav\"\r\n";
    body += "Content-Type: audio/wav\r\n\r\n";
    body += audio;
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

std::string metaLanguageName(const std::string& code) {
    static const std::map<std::string, std::string> names{
        {"en-US", "English"},          {"en-GB", "English"}, {"es-ES", "Spanish"},
        {"fr-FR", "French"},           {"de-DE", "German"},  {"ja-JP", "Japanese"},
        {"zh-CN", "Mandarin Chinese"}, {"ko-KR", "Korean"},  {"pt-BR", "Portuguese"},
        {"it-IT", "Italian"}};
    const auto found = names.find(code);
    return found == names.end() ? "English" : found->second;
}

std::vector<std::string> metaKeywords(const std::string& setting) {
    std::vector<std::string> keywords;
    std::size_t start = 0;
    while (start <= setting.size()) {
        const std::size_t comma = std::min(setting.find(',', start), setting.size());
        auto word =
            platform::trimmedWhitespace(std::string_view(setting).substr(start, comma - start));
        if (!word.empty()) keywords.push_back(std::move(word));
        start = comma + 1;
    }
    return keywords;
}

void validateHTTPResponse(const platform::HttpResponse& response) {
    if (response.status >= 200 && response.status <= 299) return;
    const std::string text = platform::isValidUtf8(response.body) ? response.body : std::string();
    throw CloudSpeechError::server("HTTP " + std::to_string(response.status) + ": " +
                                   platform::graphemePrefix(text, 240));
}

std::string readOpenAITranscript(const std::string& body) {
    const auto reply = parseReply(body);
    if (reply.is_object() && reply.contains("text") && reply["text"].is_string())
        return platform::trimmedWhitespace(reply["text"].get<std::string>());
    return "";
}

std::string readMetaTranscript(const std::string& body) {
    const auto reply = parseReply(body);
    if (reply.is_object() && reply.contains("transcript") && reply["transcript"].is_string()) {
        const auto& transcript = reply["transcript"].get_ref<const std::string&>();
        if (!transcript.empty()) return platform::trimmedWhitespace(transcript);
    }
    throw CloudSpeechError::invalidResponse();
}

std::string readGeminiTranscript(const std::string& body) {
    const auto reply = parseReply(body);
    const auto member = [](const nlohmann::json& object, const char* key,
                           nlohmann::json::value_t type) -> const nlohmann::json& {
        if (!object.is_object() || !object.contains(key) || object[key].type() != type)
            throw CloudSpeechError::invalidResponse();
        return object[key];
    };
    const auto first = [](const nlohmann::json& list) -> const nlohmann::json& {
        if (list.empty()) throw CloudSpeechError::invalidResponse();
        return list.front();
    };
    using Type = nlohmann::json::value_t;
    const auto& candidate = first(member(reply, "candidates", Type::array));
    const auto& content = member(candidate, "content", Type::object);
    const auto& part = first(member(content, "parts", Type::array));
    return platform::trimmedWhitespace(member(part, "text", Type::string).get<std::string>());
}

}  // namespace qivra::editor
