#pragma once
// A small additive/subtractive synthesiser for the game's sound effects. Sounds are built from
// voices (an oscillator with pitch glide and vibrato, shaped by an attack–decay–sustain–release
// envelope, optionally low-passed) mixed into one mono buffer, then normalised and faded at the
// ends so nothing clicks. Everything is deterministic: the noise source is seeded per sound.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Sfx {

constexpr int kRate = 44100;

enum class Wave { Sine, Triangle, Saw, Square, Noise };

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.1f;     // seconds from full to sustain
    float sustain = 0.0f;   // level held until release
    float hold = 0.0f;      // seconds at sustain before release
    float release = 0.05f;  // seconds from sustain to silence
    float length() const { return attack + decay + hold + release; }
    float At(float t) const;
};

struct Voice {
    Wave wave = Wave::Sine;
    float start = 0;    // seconds into the sound
    float freq = 440;   // Hz at the start
    float freqEnd = 0;  // Hz at the end of the envelope (0: no glide)
    float gain = 1;
    Envelope env;
    float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the frequency
    float lowpass = 0;                      // cutoff Hz at the start (0: none)
    float lowpassEnd = 0;                   // cutoff Hz at the end (0: as at the start)
    float softness = 0;                     // 0..1: rounds the edges of square and saw waves
    std::vector<float> harmonics;           // extra partials for sines (gain of 2×, 3×, …)
};

// Filtered noise from `start` on, its cutoff gliding from lowpass to lowpassEnd.
inline Voice Noise(float start, float lowpass, float lowpassEnd, Envelope env, float gain = 1) {
    Voice v;
    v.wave = Wave::Noise;
    v.start = start;
    v.lowpass = lowpass;
    v.lowpassEnd = lowpassEnd;
    v.env = env;
    v.gain = gain;
    return v;
}

// A wave from `start` on, gliding from freq to freqEnd.
inline Voice Tone(Wave wave, float start, float freq, float freqEnd, Envelope env, float gain = 1) {
    Voice v;
    v.wave = wave;
    v.start = start;
    v.freq = freq;
    v.freqEnd = freqEnd;
    v.env = env;
    v.gain = gain;
    return v;
}

class Sound {
public:
    explicit Sound(float seconds, uint32_t seed = 1);
    Sound& Add(const Voice& v);
    // Scales to the given peak (0..1) and fades the first and last milliseconds.
    Sound& Finish(float peak = 0.7f);
    const std::vector<float>& samples() const { return samples_; }
    float seconds() const { return static_cast<float>(samples_.size()) / kRate; }

private:
    std::vector<float> samples_;
    uint32_t noise_;
};

// 16-bit mono PCM WAV, in memory and as a file: the one writer of the generator and the tests.
std::vector<char> WavBytes(const std::vector<int16_t>& samples, int rate);
bool WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate);
// Samples -1..1 at kRate, clamped and rounded to 16 bits.
std::vector<char> WavBytes(const std::vector<float>& samples);
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples);

struct Effect {
    std::string path;  // resource path, "Sounds/click"
    Sound (*make)();
    bool loop = false;  // an ambience played over and over: longer, and its ends meet
};
// Every sound the game ships, by the resource path the game loads it with.
const std::vector<Effect>& Catalogue();
// The Rescue campaign's shared sounds, under "sounds/campaign/" (CampaignSounds.cpp).
const std::vector<Effect>& CampaignSounds();
// The Train stage's own sounds, under "sounds/campaign/" (TrainSounds.cpp).
const std::vector<Effect>& TrainSounds();
// The Infection mode's turning sound, its levels' ambiences and the menu's music (InfectionSounds.cpp).
const std::vector<Effect>& InfectionSounds();

}  // namespace Sfx
