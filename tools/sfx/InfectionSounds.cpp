// The Infection mode's play sounds beyond the first list: a person turning, the levels' ambiences and
// the menu's music box. Ambiences sit low under the effects and their ends meet, so a loop never
// clicks; each level gets its own colour of the same soft bed.
#include "Synth.h"

namespace Sfx {

namespace {

// A bitten person turning: a wet gurgle rising into a short groan.
Sound Convert() {
    Sound s(0.7f, 401);
    Voice groan = Tone(Wave::Saw, 0.08f, 95, 150, {0.06f, 0.2f, 0.5f, 0.1f, 0.2f}, 0.8f);
    groan.softness = 0.6f;
    groan.vibratoHz = 11;
    groan.vibratoDepth = 0.1f;
    groan.lowpass = 700;
    groan.lowpassEnd = 1300;
    s.Add(groan);
    s.Add(Noise(0, 1800, 600, {0.01f, 0.15f, 0.2f, 0.05f, 0.1f}, 0.45f));
    s.Add(Tone(Wave::Sine, 0, 320, 140, {0.005f, 0.12f, 0, 0, 0.03f}, 0.4f));
    return s.Finish(0.55f);
}

struct Bed {
    uint32_t seed;
    float rumble;  // low-pass of the steady noise bed
    float hum;     // Hz of a faint tone under it (0: none)
    float chirp;   // Hz of the small calls over it (birds, gulls, a far bell)
    float chirpGain;
};

// Eight seconds of soft noise with a few far calls; the bed's envelope meets itself at the ends.
Sound Ambience(const Bed& b) {
    const float length = 8.0f;
    Sound s(length, b.seed);
    s.Add(Noise(0, b.rumble, 0, {1.0f, 0.5f, 0.85f, length - 3.0f, 1.5f}, 0.55f));
    s.Add(Noise(2.0f, b.rumble * 2, b.rumble, {1.5f, 1.5f, 0.3f, 0.5f, 1.0f}, 0.25f));
    if (b.hum > 0) s.Add(Tone(Wave::Sine, 0.5f, b.hum, b.hum * 0.98f, {1.5f, 1.0f, 0.6f, 3.0f, 1.5f}, 0.3f));
    for (float at : {1.3f, 1.45f, 4.8f, 5.9f}) {
        Voice call = Tone(Wave::Sine, at, b.chirp, b.chirp * 1.25f, {0.01f, 0.09f, 0, 0, 0.03f}, b.chirpGain);
        call.vibratoHz = 30;
        call.vibratoDepth = 0.03f;
        s.Add(call);
    }
    return s.Finish(0.4f);
}

Sound DowntownAmbience() { return Ambience({421, 300, 55, 2600, 0.08f}); }
Sound ParkAmbience() { return Ambience({431, 900, 0, 3400, 0.18f}); }
Sound HarbourAmbience() { return Ambience({441, 450, 0, 1400, 0.12f}); }
Sound CampusAmbience() { return Ambience({451, 600, 70, 3000, 0.12f}); }

// The menu's music box: a slow four-bar tune over a soft pad, eight seconds to the loop.
Sound MenuMusic() {
    const float length = 8.0f;
    Sound s(length, 461);
    const float tune[] = {523.25f, 659.25f, 783.99f, 659.25f, 587.33f, 698.46f, 880.0f,  698.46f,
                          523.25f, 659.25f, 783.99f, 1046.5f, 987.77f, 783.99f, 587.33f, 659.25f};
    for (int i = 0; i < 16; ++i) {
        Voice v = Tone(Wave::Sine, 0.5f * i, tune[i], 0, {0.004f, 0.45f, 0, 0, 0.05f}, 0.55f);
        v.harmonics = {0.3f, 0.1f};
        s.Add(v);
    }
    const float roots[] = {130.81f, 146.83f, 130.81f, 164.81f};  // C3 D3 C3 E3
    for (int bar = 0; bar < 4; ++bar)
        s.Add(Tone(Wave::Triangle, 2.0f * bar, roots[bar], 0, {0.3f, 0.5f, 0.5f, 0.8f, 0.4f}, 0.35f));
    return s.Finish(0.45f);
}

}  // namespace

const std::vector<Effect>& InfectionSounds() {
    static const std::vector<Effect> list = {
        {"sounds/convert", Convert},
        {"sounds/ambience_downtown", DowntownAmbience, true},
        {"sounds/ambience_park", ParkAmbience, true},
        {"sounds/ambience_harbour", HarbourAmbience, true},
        {"sounds/ambience_campus", CampusAmbience, true},
        {"Sounds/menu_music", MenuMusic, true},
    };
    return list;
}

}  // namespace Sfx
