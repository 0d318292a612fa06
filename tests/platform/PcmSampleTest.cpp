#include "platform/sound/PcmSample.h"

#include <gtest/gtest.h>

#include <string>

namespace qivra::platform {
namespace {

// A WAVE file: its chunks after "RIFF" <size> "WAVE".
std::vector<unsigned char> wave(const std::vector<std::vector<unsigned char>>& chunks) {
    std::vector<unsigned char> body = {'W', 'A', 'V', 'E'};
    for (const auto& chunk : chunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    std::vector<unsigned char> file = {'R', 'I', 'F', 'F'};
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<unsigned char>(body.size() >> (8 * i)));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<unsigned char> chunk(const std::string& tag, std::vector<unsigned char> body,
                                 std::uint32_t declaredSize = UINT32_MAX) {
    const std::uint32_t size =
        declaredSize == UINT32_MAX ? static_cast<std::uint32_t>(body.size()) : declaredSize;
    std::vector<unsigned char> out(tag.begin(), tag.end());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(size >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2) out.push_back(0);
    return out;
}

// "fmt " of linear PCM: 2 channels at 8000 Hz with `bits` bits per sample.
std::vector<unsigned char> format(unsigned char bits = 16, unsigned char encoding = 1) {
    return chunk("fmt ", {encoding, 0, 2, 0, 0x40, 0x1f, 0, 0, 0, 0, 0, 0, 4, 0, bits, 0});
}

TEST(PcmSample, DecodesSixteenBitPcmAndSkipsOtherChunks) {
    const auto decoded =
        decodeWav(wave({format(), chunk("LIST", {'a', 'b', 'c'}),
                        chunk("data", {0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f})}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->sampleRate, 8000u);
    EXPECT_EQ(decoded->channels, 2);
    EXPECT_EQ(decoded->samples, (std::vector<std::int16_t>{1, -1, -32768, 32767}));
    EXPECT_EQ(decoded->frames(), 2u);
}

TEST(PcmSample, RefusesOtherFormatsAndCutFiles) {
    const std::vector<unsigned char> samples = {1, 0, 2, 0};
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> cases = {
        {"eight-bit", wave({format(8), chunk("data", samples)})},
        {"floating point", wave({format(16, 3), chunk("data", samples)})},
        {"data before format", wave({chunk("data", samples), format()})},
        {"data longer than the file", wave({format(), chunk("data", samples, 400)})},
        {"no data", wave({format()})},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"empty", {}},
    };
    for (const auto& [label, bytes] : cases)
        EXPECT_EQ(decodeWav(bytes), std::nullopt) << label;
}

}  // namespace
}  // namespace qivra::platform
