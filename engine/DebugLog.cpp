#include "engine/DebugLog.h"

#include "models/json/Iso8601.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <memory>
#include <system_error>

#include "platform/files/PrivateFolder.h"
#include "platform/log/SystemLog.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"

namespace qivra {

namespace {

// The secret words, in the order the key pattern tries them.
constexpr std::array<std::string_view, 8> secretWords{
    "apikey", "api_key", "api-key", "token", "secret", "password", "authorization", "bearer"};

bool containsSecretWord(const std::string& lowered) {
    return std::any_of(secretWords.begin(), secretWords.end(), [&](std::string_view word) {
        return lowered.find(word) != std::string::npos;
    });
}

std::string secretAlternation() {
    std::string joined;
    for (auto word : secretWords)
        joined += (joined.empty() ? "" : "|") + std::string(word);
    return joined;
}

const icu::RegexPattern& compiled(const std::string& pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError error;
    auto* result = icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), error, status);
    // The expressions are constants; a failure here is a programming error.
    if (U_FAILURE(status)) std::abort();
    return *result;
}

const icu::RegexPattern& keyValueSecretPattern() {
    static const icu::RegexPattern& pattern =
        compiled(std::string(R"((?i)(["']?[\w.-]*(?:)") + secretAlternation() +
                 R"()[\w.-]*["']?\s*(?:=>|=|:)\s*)(["']?)([^\s,;"'\]\)\}]+)(\2))");
    return pattern;
}

const icu::RegexPattern& bearerTokenPattern() {
    static const icu::RegexPattern& pattern =
        compiled(R"((?i)\b(bearer\s+)([A-Za-z0-9._~+/=-]{6,}))");
    return pattern;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Rewrites every match of `pattern` in `text` with `replace(matcher)`.
template <class Replace>
icu::UnicodeString replaceMatches(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                  Replace replace) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
    if (U_FAILURE(status)) return text;
    icu::UnicodeString out;
    int32_t copied = 0;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        out.append(text, copied, start - copied);
        out.append(replace(*matcher));
        copied = end;
    }
    out.append(text, copied, text.length() - copied);
    return out;
}

icu::UnicodeString group(icu::RegexMatcher& matcher, int32_t index) {
    UErrorCode status = U_ZERO_ERROR;
    return matcher.group(index, status);
}

// True for a value that mask() already produced: a line written from masked
// parameters stays as it was instead of being masked a second time.
bool isMaskedForm(const std::string& value) {
    const auto bounds = platform::graphemeBoundaries(value);
    const auto count = bounds.size() - 1;
    auto grapheme = [&](std::size_t i) {
        return std::string_view(value).substr(bounds[i], bounds[i + 1] - bounds[i]);
    };
    if (count == 5 && grapheme(2) == "\u2026") return true;
    if (count < 3) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (grapheme(i) != "\u2022") return false;
    return true;
}

icu::UnicodeString maskedGroup(icu::RegexMatcher& matcher, int32_t index) {
    return icu::UnicodeString::fromUTF8(DebugLog::mask(utf8(group(matcher, index))));
}

}  // namespace

DebugLog::DebugLog(std::filesystem::path folder, const platform::Clock& clock)
    : folder_(std::move(folder)), clock_(clock) {}

std::filesystem::path DebugLog::rotatedPath(const std::filesystem::path& file) {
    auto rotated = file;
    rotated.replace_filename(file.stem().string() + ".old.log");
    return rotated;
}

DebugLog::~DebugLog() {
    for (const auto& [file, fd] : open_)
        ::close(fd);
}

void DebugLog::write(std::string_view message, std::string_view fileName) {
    const std::string line =
        "[" + iso8601String(clock_.now()) + "] " + redactSecrets(message) + "\n";
    std::lock_guard lock(mutex_);
    const auto file = folder_ / fileName;
    const int fd = openFile(file);
    int failure = fd < 0 ? errno : 0;
    for (size_t written = 0; fd >= 0 && written < line.size();) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : EIO;
            break;
        }
        written += static_cast<size_t>(n);
    }
    noteOutcome(file, failure);
}

void DebugLog::noteOutcome(const std::filesystem::path& file, int failure) {
    if (failure == lastFailure_) return;
    lastFailure_ = failure;
    if (failure != 0)
        platform::systemLog("[DebugLog] Cannot write " + file.string() + ": " +
                            std::generic_category().message(failure) +
                            "; its lines are lost until it can be written again.");
}

int DebugLog::openFile(const std::filesystem::path& file) {
    auto known = open_.find(file);
    if (known != open_.end()) {
        // Still the file at that name (not moved aside or removed by someone
        // else), and small enough: keep appending to it.
        struct stat byName {};
        struct stat byDescriptor {};
        const bool same =
            ::stat(file.c_str(), &byName) == 0 && ::fstat(known->second, &byDescriptor) == 0 &&
            byName.st_ino == byDescriptor.st_ino && byName.st_dev == byDescriptor.st_dev;
        if (same && static_cast<std::uintmax_t>(byDescriptor.st_size) <= rotationSize)
            return known->second;
        ::close(known->second);
        open_.erase(known);
    }
    platform::createPrivateFolders(folder_);  // a failure shows in the open
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (!error && size > rotationSize) {
        const auto rotated = rotatedPath(file);
        std::filesystem::remove(rotated, error);
        std::filesystem::rename(file, rotated, error);  // on failure the write goes on
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) open_.emplace(file, fd);
    return fd;
}

std::string DebugLog::redactSecrets(std::string_view text) {
    // Both patterns need a secret word, which matches case-insensitively by
    // case folding: a text whose folded form holds none is returned as it is,
    // without the costly scans.
    const std::string folded = platform::foldedCase(text);
    const bool bearer = folded.find("bearer") != std::string::npos;
    if (!bearer && !containsSecretWord(folded)) return std::string(text);
    const auto input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    const auto keysMasked = replaceMatches(keyValueSecretPattern(), input, [](auto& matcher) {
        const auto value = group(matcher, 3);
        if (utf8(icu::UnicodeString(value).toLower()) == "bearer") return group(matcher, 0);
        if (isMaskedForm(utf8(value))) return group(matcher, 0);
        const auto quote = group(matcher, 2);
        return group(matcher, 1) + quote + maskedGroup(matcher, 3) + quote;
    });
    if (!bearer) return utf8(keysMasked);
    const auto bearerMasked = replaceMatches(bearerTokenPattern(), keysMasked, [](auto& matcher) {
        return group(matcher, 1) + maskedGroup(matcher, 2);
    });
    return utf8(bearerMasked);
}

bool DebugLog::isSensitiveKey(std::string_view key) {
    return containsSecretWord(
        utf8(icu::UnicodeString::fromUTF8(icu::StringPiece(key.data(), key.size())).toLower()));
}

std::string DebugLog::mask(std::string_view value) {
    const std::string text = platform::trimmedWhitespace(value);
    if (text.empty()) return {};
    const auto bounds = platform::graphemeBoundaries(text);
    const auto count = bounds.size() - 1;
    if (count < 8) {
        std::string bullets;
        for (size_t i = 0; i < std::max<size_t>(count, 3); ++i)
            bullets += "\u2022";
        return bullets;
    }
    return text.substr(0, bounds[2]) + "\u2026" + text.substr(bounds[count - 2]);
}

}  // namespace qivra
