// The game's sound effects. Casual and soft: rounded waves, quick attacks, decays that ring out.
#include "Synth.h"

namespace Sfx {

namespace {

// Sustain is zero, so the release part is silent. It still counts in length(), which stretches any
// glide: a longer release leaves pitch and cutoff further from their end values when the sound
// dies away.
Envelope Pluck(float decay, float release = 0.03f) { return {0.002f, decay, 0, 0, release}; }

// A bell-like note: a sine with a few quiet partials.
Voice Bell(float start, float freq, float decay, float gain = 1) {
    // The partials sound at 2, 3 and 4 times freq. freqEnd stays 0, so the pitch holds.
    Voice v;
    v.start = start;
    v.freq = freq;
    v.gain = gain;
    v.env = {0.003f, decay, 0.0f, 0, 0.05f};
    v.harmonics = {0.35f, 0.12f, 0.05f};
    return v;
}

// The tick lasts 0.002 + 0.035 + 0.01 = 0.047 s but falls silent at 0.037 s, 79% through its
// glide, so it is heard dropping from 1800 to about 1040 Hz, not to 900.
Sound Click() {
    Sound s(0.06f, 11);
    Voice tick;
    tick.freq = 1800;
    tick.freqEnd = 900;
    tick.env = Pluck(0.035f, 0.01f);
    tick.harmonics = {0.2f};
    s.Add(tick);
    Voice tap;
    tap.wave = Wave::Noise;
    tap.gain = 0.25f;
    tap.lowpass = 3000;
    tap.env = Pluck(0.012f, 0.005f);
    s.Add(tap);
    return s.Finish(0.55f);
}

Sound Swipe() {
    Sound s(0.28f, 23);
    Voice air;
    air.wave = Wave::Noise;
    air.lowpass = 500;
    air.lowpassEnd = 4500;
    air.env = {0.12f, 0.12f, 0.0f, 0, 0.03f};
    s.Add(air);
    Voice body;
    body.wave = Wave::Sine;
    body.freq = 300;
    body.freqEnd = 700;
    body.gain = 0.15f;
    body.env = {0.1f, 0.12f, 0, 0, 0.03f};
    s.Add(body);
    return s.Finish(0.5f);
}

Sound Confirm() {
    Sound s(0.45f, 31);
    s.Add(Bell(0.0f, 783.99f, 0.2f, 0.8f));  // G5
    s.Add(Bell(0.08f, 1174.66f, 0.32f));     // D6
    return s.Finish(0.6f);
}

Sound Error() {
    Sound s(0.38f, 41);
    for (int i = 0; i < 2; ++i) {
        Voice v;
        v.wave = Wave::Square;
        v.softness = 0.85f;
        // The first buzz is silent from 0.134 s and the second starts at 0.16 s, so a short gap
        // keeps them apart.
        v.start = 0.16f * i;
        v.freq = i == 0 ? 233.08f : 196.0f;  // B♭3 then G3
        v.lowpass = 1400;
        v.env = {0.004f, 0.13f, 0.0f, 0, 0.04f};
        s.Add(v);
    }
    return s.Finish(0.55f);
}

Sound CorpseAttack() {
    Sound s(0.8f, 53);
    Voice growl;
    growl.wave = Wave::Saw;
    growl.softness = 0.5f;
    growl.freq = 110;
    growl.freqEnd = 70;
    growl.vibratoHz = 9;
    growl.vibratoDepth = 0.08f;
    growl.lowpass = 900;
    growl.lowpassEnd = 400;
    // Growl and breath both last 0.78 s and fade together just inside the 0.8 s buffer.
    // Lengthening either needs a longer Sound, or Add cuts its tail.
    growl.env = {0.08f, 0.25f, 0.5f, 0.25f, 0.2f};
    s.Add(growl);
    Voice breath;
    breath.wave = Wave::Noise;
    breath.gain = 0.35f;
    breath.lowpass = 1200;
    breath.lowpassEnd = 500;
    breath.env = {0.1f, 0.3f, 0.3f, 0.2f, 0.18f};
    s.Add(breath);
    return s.Finish(0.65f);
}

Sound Bite() {
    Sound s(0.22f, 61);
    Voice crunch;
    crunch.wave = Wave::Noise;
    crunch.lowpass = 3500;
    crunch.lowpassEnd = 900;
    crunch.env = Pluck(0.09f, 0.02f);
    s.Add(crunch);
    // The copy keeps the filter and envelope but not the waveform: the noise source runs on
    // between voices, so the second crunch gets fresh grain.
    Voice snap = crunch;
    snap.start = 0.06f;
    snap.gain = 0.6f;
    s.Add(snap);
    Voice thump;
    thump.freq = 180;
    thump.freqEnd = 70;
    thump.env = Pluck(0.1f, 0.03f);
    thump.gain = 0.8f;
    s.Add(thump);
    return s.Finish(0.65f);
}

Sound Shot() {
    Sound s(0.32f, 71);
    Voice crack;
    crack.wave = Wave::Noise;
    crack.lowpass = 6000;
    crack.lowpassEnd = 500;
    crack.env = {0.001f, 0.22f, 0, 0, 0.05f};
    s.Add(crack);
    Voice boom;
    boom.freq = 140;
    boom.freqEnd = 45;
    boom.gain = 0.9f;
    boom.env = {0.002f, 0.2f, 0, 0, 0.05f};
    s.Add(boom);
    return s.Finish(0.6f);
}

Sound Coin() {
    Sound s(0.4f, 83);
    Voice a;
    a.wave = Wave::Square;
    a.softness = 0.7f;
    a.freq = 987.77f;  // B5
    a.lowpass = 5000;
    a.env = {0.002f, 0.07f, 0.5f, 0.0f, 0.01f};
    s.Add(a);
    // The copy keeps the wave, softness and cutoff. It enters at 0.075 s, while the first note's
    // release runs until 0.082 s, so the two join without a gap.
    Voice b = a;
    b.start = 0.075f;
    b.freq = 1318.51f;  // E6
    b.env = {0.002f, 0.3f, 0.0f, 0, 0.02f};
    s.Add(b);
    s.Add(Bell(0.075f, 2637.0f, 0.2f, 0.2f));  // a sparkle an octave up
    return s.Finish(0.5f);
}

Sound Hit() {
    Sound s(0.18f, 97);
    Voice punch;
    punch.freq = 220;
    punch.freqEnd = 60;
    punch.env = Pluck(0.14f, 0.03f);
    s.Add(punch);
    Voice slap;
    slap.wave = Wave::Noise;
    slap.lowpass = 2500;
    slap.gain = 0.5f;
    slap.env = Pluck(0.04f, 0.01f);
    s.Add(slap);
    return s.Finish(0.65f);
}

Sound DayWon() {
    Sound s(1.4f, 101);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C5 E5 G5 C6
    // Notes come 0.12 s apart, so the fourth starts at 0.36 s, as do the pads below; if the
    // spacing changes, pad.start must follow.
    for (int i = 0; i < 4; ++i) s.Add(Bell(0.12f * i, notes[i], i == 3 ? 0.9f : 0.35f, i == 3 ? 1.0f : 0.8f));
    // A soft chord under the last note.
    for (float f : {523.25f, 659.25f, 783.99f}) {
        Voice pad;
        pad.wave = Wave::Triangle;
        pad.start = 0.36f;
        pad.freq = f;
        pad.gain = 0.25f;
        pad.env = {0.05f, 0.2f, 0.6f, 0.35f, 0.4f};
        s.Add(pad);
    }
    return s.Finish(0.6f);
}

Sound GameOver() {
    Sound s(1.7f, 113);
    const float notes[] = {392.0f, 329.63f, 261.63f, 196.0f};  // G4 E4 C4 G3
    for (int i = 0; i < 4; ++i) {
        Voice v;
        v.wave = Wave::Triangle;
        v.start = 0.28f * i;
        v.freq = notes[i];
        if (i == 3) v.freqEnd = notes[i] * 0.94f;  // the last note sags
        v.vibratoHz = 5;
        v.vibratoDepth = i == 3 ? 0.012f : 0.006f;
        v.lowpass = 2000;
        // The last note starts at 0.84 s and its envelope runs 1.11 s, to 1.95 s. The buffer ends
        // at 1.7 s, so Add drops the rest of the release and Finish fades the cut edge to zero.
        v.env = i == 3 ? Envelope{0.01f, 0.3f, 0.45f, 0.3f, 0.5f} : Envelope{0.01f, 0.25f, 0.0f, 0, 0.05f};
        s.Add(v);
    }
    return s.Finish(0.6f);
}

}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<Effect>& Catalogue() {
    // The menu asks under "Sounds/", the Infection mode under "sounds/"; both folders are generated.
    static const std::vector<Effect> list = [] {
        std::vector<Effect> all = {
            {"Sounds/click", Click},
            {"Sounds/swipe", Swipe},
            {"Sounds/confirm", Confirm},
            {"Sounds/error", Error},
            {"sounds/Corpse_atk", CorpseAttack},
            {"sounds/bite", Bite},
            {"sounds/shot", Shot},
            {"sounds/coin", Coin},
            {"sounds/hit", Hit},
            {"sounds/day_won", DayWon},
            {"sounds/game_over", GameOver},
        };
        // Each stage's own list joins with one line.
        all.insert(all.end(), CampaignSounds().begin(), CampaignSounds().end());
        // begin() and end() come from separate calls, which works because both return a reference
        // to the same static list; returned by value, they would belong to different vectors.
        all.insert(all.end(), TrainSounds().begin(), TrainSounds().end());
        all.insert(all.end(), InfectionSounds().begin(), InfectionSounds().end());
        return all;
    }();
    return list;
}

}  // namespace Sfx
