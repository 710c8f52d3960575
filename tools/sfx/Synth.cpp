/*
 * Renders voices into a buffer of float samples and turns the result into 16-bit WAV data. Add
 * runs each sample through pitch glide, oscillator, partials and low-pass, then scales it by gain
 * and envelope and sums it into samples_. Finish rescales the whole buffer, so it belongs after
 * the last Add. The noise state is shared by all voices of a Sound and advances on every rendered
 * sample, even for tonal waves, so reordering or lengthening voices changes the noise of later
 * ones.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace Sfx {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Pitch glides are exponential, the way ears hear them.
float Glide(float from, float to, float t) {
    // An end of 0 means no glide, and a ratio needs a start above 0. Otherwise equal times give
    // equal ratios: 1800 to 900 passes 1273 at the midpoint.
    if (to <= 0 || from <= 0) return from;
    return from * std::pow(to / from, t);
}

float Oscillate(Wave w, float phase, float softness, float noise) {
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 4 * std::abs(phase - 0.5f) - 1;
        case Wave::Saw: {
            float s = 2 * phase - 1;
            return softness > 0 ? std::tanh(s * (1 + 4 * (1 - softness))) / std::tanh(1 + 4 * (1 - softness))
                                : s;
        }
        case Wave::Square: {
            float s = std::sin(kTwoPi * phase);
            float k = 1 + 30 * (1 - softness);
            // Dividing by tanh(k) keeps the peaks at ±1. Softness 1 gives k = 1, close to a sine;
            // softness 0 gives k = 31, close to a hard square.
            return std::tanh(k * s) / std::tanh(k);
        }
        case Wave::Noise:
            return noise;
    }
    return 0;
}
}  // namespace

// Each stage subtracts its length from t before the next is tested. The strict comparisons skip
// zero-length stages, so none divides by zero.
float Envelope::At(float t) const {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) {
        // Exponential-looking decay: quick at first, like a struck object.
        float x = t / decay;
        // Halfway through a decay to 0.5 this gives 0.5 + 0.5 * 0.25 = 0.625.
        return sustain + (1 - sustain) * (1 - x) * (1 - x);
    }
    t -= decay;
    if (t < hold) return sustain;
    t -= hold;
    if (t < release) {
        float x = t / release;
        return sustain * (1 - x) * (1 - x);
    }
    return 0;
}

Sound::Sound(float seconds, uint32_t seed)
    : samples_(static_cast<size_t>(seconds * kRate), 0.0f), noise_(seed) {}

Sound& Sound::Add(const Voice& v) {
    const float length = v.env.length();
    const size_t first = static_cast<size_t>(std::max(0.0f, v.start) * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    double phase = 0;
    std::vector<double> partials(v.harmonics.size(), 0.0);
    float filtered = 0;
    // A voice running past the buffer's end is cut there, not wrapped or extended.
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float progress = length > 0 ? t / length : 1;
        float f = Glide(v.freq, v.freqEnd, progress);
        if (v.vibratoHz > 0) f *= 1 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t);
        noise_ = noise_ * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and give values from -1 to just under 1.
        float noise = static_cast<float>(noise_ >> 8) / static_cast<float>(1 << 24) * 2 - 1;
        float s = Oscillate(v.wave, static_cast<float>(phase), v.softness, noise);
        for (size_t h = 0; h < partials.size(); ++h) {
            s += v.harmonics[h] * std::sin(kTwoPi * static_cast<float>(partials[h]));
            partials[h] += f * (h + 2) / kRate;
            partials[h] -= std::floor(partials[h]);
        }
        // Phase is accumulated in cycles, so a changing pitch never makes the wave jump.
        phase += f / kRate;
        phase -= std::floor(phase);
        if (v.lowpass > 0) {
            float cutoff = v.lowpassEnd > 0 ? Glide(v.lowpass, v.lowpassEnd, progress) : v.lowpass;
            // One-pole low-pass: at 1000 Hz a is about 0.13, so the output moves 13% of the way to
            // the input per sample.
            float a = 1 - std::exp(-kTwoPi * cutoff / kRate);
            filtered += a * (s - filtered);
            s = filtered;
        }
        samples_[first + i] += s * v.gain * v.env.At(t);
    }
    return *this;
}

Sound& Sound::Finish(float peak) {
    float top = 0;
    for (float s : samples_) top = std::max(top, std::abs(s));
    // A silent buffer is left alone, avoiding a division by zero.
    if (top > 0)
        for (float& s : samples_) s *= peak / top;
    // About 176 samples at each end, or half of a very short buffer, so the two fades never
    // overlap.
    const size_t fade = std::min(samples_.size() / 2, static_cast<size_t>(0.004f * kRate));
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / fade;
        samples_[i] *= g;
        samples_[samples_.size() - 1 - i] *= g;
    }
    return *this;
}

// Numbers are copied in the machine's own byte order, and WAV is little-endian, so this relies on
// a little-endian host.
std::vector<char> WavBytes(const std::vector<int16_t>& samples, int rate) {
    std::vector<char> out;
    out.reserve(44 + samples.size() * 2);
    auto put = [&](const void* p, size_t n) {
        out.insert(out.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
    };
    auto u32 = [&](uint32_t v) { put(&v, 4); };
    auto u16 = [&](uint16_t v) { put(&v, 2); };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    put("RIFF", 4);
    // The size leaves out the first 8 bytes: 10 samples make data 20, this field 56 and the output
    // 64 bytes.
    u32(36 + data);
    put("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    put("data", 4);
    u32(data);
    for (int16_t v : samples) put(&v, 2);
    return out;
}

std::vector<char> WavBytes(const std::vector<float>& samples) {
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    for (float s : samples)
        pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)));
    return WavBytes(pcm, kRate);
}

namespace {
// Returns false if the file cannot be opened, as when its folder is missing: ofstream creates no
// folders.
bool WriteBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream o(file, std::ios::binary);
    if (!o) return false;
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(o);
}
}  // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate) {
    return WriteBytes(file, WavBytes(samples, rate));
}
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples) {
    return WriteBytes(file, WavBytes(samples));
}

}  // namespace Sfx
