#include "tests/support/TinyWhisperModel.h"

#include <bit>
#include <cstring>
#include <random>
#include <vector>

namespace qivra::testing {

namespace {

constexpr std::int32_t vocabSize = 51865;   // multilingual
constexpr std::int32_t textTokens = 50257;  // the rest are special tokens
constexpr std::int32_t audioContext = 1500;
constexpr std::int32_t textContext = 448;
constexpr std::int32_t state = 64;
constexpr std::int32_t heads = 2;
constexpr std::int32_t mels = 80;
constexpr std::int32_t fftBins = 201;
constexpr std::int32_t typeF32 = 0, typeF16 = 1;

class Writer {
public:
    explicit Writer(std::uint32_t seed) : random_(seed) {}

    void integer(std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            out_.push_back(char((std::uint32_t(value) >> (8 * i)) & 0xff));
    }
    void f32(float value) { integer(std::bit_cast<std::int32_t>(value)); }
    void f16(float value) {
        const std::uint16_t half = toHalf(value);
        out_.push_back(char(half & 0xff));
        out_.push_back(char(half >> 8));
    }
    void text(const std::string& bytes) { out_ += bytes; }
    float weight() { return std::uniform_real_distribution<float>(-0.08f, 0.08f)(random_); }
    float positive() { return std::uniform_real_distribution<float>(0.0f, 0.02f)(random_); }

    // One tensor: dims (innermost first), its name and its data.
    enum class Fill { random, ones, zeros };
    void tensor(const std::string& name, std::vector<std::int32_t> dims, std::int32_t type,
                Fill fill = Fill::random) {
        integer(std::int32_t(dims.size()));
        integer(std::int32_t(name.size()));
        integer(type);
        std::int64_t count = 1;
        for (const auto dim : dims) {
            integer(dim);
            count *= dim;
        }
        text(name);
        for (std::int64_t i = 0; i < count; ++i) {
            const float value = fill == Fill::ones ? 1.0f : fill == Fill::zeros ? 0.0f : weight();
            type == typeF16 ? f16(value) : f32(value);
        }
    }

    std::string take() { return std::move(out_); }

private:
    // Round-toward-zero float to IEEE half; the weights are small and normal.
    static std::uint16_t toHalf(float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        const std::uint32_t sign = (bits >> 16) & 0x8000;
        const int exponent = int((bits >> 23) & 0xff) - 127 + 15;
        const std::uint32_t mantissa = (bits >> 13) & 0x3ff;
        if (exponent <= 0) return std::uint16_t(sign);
        if (exponent >= 31) return std::uint16_t(sign | 0x7bff);
        return std::uint16_t(sign | (std::uint32_t(exponent) << 10) | mantissa);
    }

    std::string out_;
    std::mt19937 random_;
};

void block(Writer& w, const std::string& prefix, bool cross) {
    using Fill = Writer::Fill;
    const auto norm = [&](const std::string& name) {
        w.tensor(prefix + name + ".weight", {state}, typeF32, Fill::ones);
        w.tensor(prefix + name + ".bias", {state}, typeF32, Fill::zeros);
    };
    const auto attention = [&](const std::string& name) {
        w.tensor(prefix + name + ".query.weight", {state, state}, typeF16);
        w.tensor(prefix + name + ".query.bias", {state}, typeF32, Fill::zeros);
        w.tensor(prefix + name + ".key.weight", {state, state}, typeF16);
        w.tensor(prefix + name + ".value.weight", {state, state}, typeF16);
        w.tensor(prefix + name + ".value.bias", {state}, typeF32, Fill::zeros);
        w.tensor(prefix + name + ".out.weight", {state, state}, typeF16);
        w.tensor(prefix + name + ".out.bias", {state}, typeF32, Fill::zeros);
    };
    norm("mlp_ln");
    w.tensor(prefix + "mlp.0.weight", {state, 4 * state}, typeF16);
    w.tensor(prefix + "mlp.0.bias", {4 * state}, typeF32, Fill::zeros);
    w.tensor(prefix + "mlp.2.weight", {4 * state, state}, typeF16);
    w.tensor(prefix + "mlp.2.bias", {state}, typeF32, Fill::zeros);
    norm("attn_ln");
    attention("attn");
    if (cross) {
        norm("cross_attn_ln");
        attention("cross_attn");
    }
}

}  // namespace

std::string tinyWhisperModelBytes(std::uint32_t seed) {
    using Fill = Writer::Fill;
    Writer w(seed);
    w.integer(0x67676d6c);  // "ggml"
    for (const std::int32_t value :
         {vocabSize, audioContext, state, heads, 1, textContext, state, heads, 1, mels, typeF16})
        w.integer(value);
    w.integer(mels);
    w.integer(fftBins);
    for (int i = 0; i < mels * fftBins; ++i)
        w.f32(w.positive());
    // The text tokens; whisper.cpp names the special ones itself. Its
    // decoder looks up the blank (220 in the real vocabulary) by text.
    w.integer(textTokens);
    for (int i = 0; i < textTokens; ++i) {
        const std::string token = i == 220 ? " " : " w" + std::to_string(i % 997);
        w.integer(std::int32_t(token.size()));
        w.text(token);
    }
    w.tensor("encoder.positional_embedding", {state, audioContext}, typeF32);
    w.tensor("encoder.conv1.weight", {3, mels, state}, typeF16);
    w.tensor("encoder.conv1.bias", {1, state}, typeF32, Fill::zeros);
    w.tensor("encoder.conv2.weight", {3, state, state}, typeF16);
    w.tensor("encoder.conv2.bias", {1, state}, typeF32, Fill::zeros);
    w.tensor("encoder.ln_post.weight", {state}, typeF32, Fill::ones);
    w.tensor("encoder.ln_post.bias", {state}, typeF32, Fill::zeros);
    block(w, "encoder.blocks.0.", false);
    w.tensor("decoder.positional_embedding", {state, textContext}, typeF32);
    w.tensor("decoder.token_embedding.weight", {state, vocabSize}, typeF16);
    w.tensor("decoder.ln.weight", {state}, typeF32, Fill::ones);
    w.tensor("decoder.ln.bias", {state}, typeF32, Fill::zeros);
    block(w, "decoder.blocks.0.", true);
    return w.take();
}

}  // namespace qivra::testing
