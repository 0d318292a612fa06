#include "platform/hash/Sha256.h"

#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/hash/FileDigest.h"

namespace qivra::platform {

namespace {

template <std::size_t size>
std::string hexText(const std::array<std::uint8_t, size>& digest) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        text.push_back(hex[byte >> 4]);
        text.push_back(hex[byte & 0x0F]);
    }
    return text;
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return hexText(digest);
}

std::string sha1HexOfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + file.string());
    sha1_ctx context;
    sha1_init(&context);
    std::vector<char> piece(1 << 20);
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        sha1_update(&context, static_cast<std::size_t>(in.gcount()),
                    reinterpret_cast<const std::uint8_t*>(piece.data()));
    }
    if (!in.eof()) throw std::runtime_error("Cannot read " + file.string());
    std::array<std::uint8_t, SHA1_DIGEST_SIZE> digest{};
    sha1_digest(&context, digest.size(), digest.data());
    return hexText(digest);
}

}  // namespace qivra::platform
