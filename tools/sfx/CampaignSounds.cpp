// The Rescue campaign's shared sounds: a shot per soldier type, hits, deaths, coins, rescues, the
// stage's end and the Defence street's ambience. Shots play many times a second, so they are short,
// soft-edged and kept below the effects around them.
#include "Synth.h"

namespace Sfx {

namespace {

Envelope Pluck(float decay, float release = 0.03f) { return {0.002f, decay, 0, 0, release}; }

Voice Bell(float start, float freq, float decay, float gain = 1) {
    Voice v = Tone(Wave::Sine, start, freq, 0, {0.003f, decay, 0.0f, 0, 0.05f}, gain);
    v.harmonics = {0.35f, 0.12f, 0.05f};
    return v;
}

// Twin rifles: a tight pop with a little snap on top.
Sound ShotRanger() {
    Sound s(0.16f, 201);
    s.Add(Noise(0, 7000, 900, Pluck(0.07f, 0.02f)));
    s.Add(Tone(Wave::Sine, 0, 190, 70, Pluck(0.08f, 0.02f), 0.8f));
    s.Add(Noise(0.004f, 9000, 4000, Pluck(0.015f, 0.005f), 0.4f));
    return s.Finish(0.5f);
}

// The coil gun: a bright zap falling fast, with crackle.
Sound ShotLightning() {
    Sound s(0.3f, 211);
    Voice zap = Tone(Wave::Saw, 0, 1900, 260, {0.002f, 0.2f, 0, 0, 0.04f}, 0.7f);
    zap.softness = 0.5f;
    zap.lowpass = 6000;
    zap.lowpassEnd = 1500;
    zap.vibratoHz = 55;
    zap.vibratoDepth = 0.08f;
    s.Add(zap);
    s.Add(Noise(0, 8000, 2500, {0.001f, 0.12f, 0.1f, 0.05f, 0.04f}, 0.45f));
    s.Add(Tone(Wave::Sine, 0, 880, 440, Pluck(0.1f), 0.3f));
    return s.Finish(0.5f);
}

// The double barrel: a deep boom with a long crumbling tail.
Sound ShotShotgun() {
    Sound s(0.42f, 221);
    s.Add(Noise(0, 5000, 300, {0.001f, 0.32f, 0, 0, 0.06f}));
    s.Add(Tone(Wave::Sine, 0, 120, 38, {0.002f, 0.3f, 0, 0, 0.06f}, 1.1f));
    s.Add(Noise(0.05f, 1200, 400, {0.02f, 0.2f, 0, 0, 0.08f}, 0.3f));
    return s.Finish(0.55f);
}

// The long rifle: a sharp crack and its echo down the street.
Sound ShotCrack() {
    Sound s(0.6f, 231);
    s.Add(Noise(0, 10000, 1200, Pluck(0.05f, 0.02f)));
    s.Add(Tone(Wave::Sine, 0, 240, 60, Pluck(0.12f), 0.7f));
    s.Add(Noise(0.18f, 2500, 700, {0.01f, 0.25f, 0, 0, 0.1f}, 0.28f));
    return s.Finish(0.55f);
}

// The launcher: a thump and a rushing whoosh as the rocket leaves.
Sound ShotCommander() {
    Sound s(0.55f, 241);
    s.Add(Tone(Wave::Sine, 0, 150, 55, Pluck(0.12f), 0.9f));
    s.Add(Noise(0.01f, 600, 3500, {0.05f, 0.3f, 0.0f, 0, 0.12f}, 0.8f));
    s.Add(Noise(0, 4000, 800, Pluck(0.05f), 0.4f));
    return s.Finish(0.55f);
}

// A bullet meeting a zombie: a short, wet thwack.
Sound BulletHit() {
    Sound s(0.14f, 251);
    s.Add(Noise(0, 3000, 600, Pluck(0.06f, 0.02f)));
    s.Add(Tone(Wave::Sine, 0, 260, 90, Pluck(0.07f, 0.02f), 0.7f));
    return s.Finish(0.5f);
}

// A rocket's burst: a rolling blast.
Sound RocketHit() {
    Sound s(0.8f, 261);
    s.Add(Noise(0, 4500, 200, {0.003f, 0.6f, 0, 0, 0.15f}));
    s.Add(Tone(Wave::Sine, 0, 90, 30, {0.004f, 0.5f, 0, 0, 0.15f}, 1.2f));
    s.Add(Noise(0.08f, 900, 250, {0.05f, 0.4f, 0, 0, 0.15f}, 0.4f));
    return s.Finish(0.6f);
}

// A zombie falls: a gurgling groan sagging away, then a soft thud.
Sound ZombieDeath() {
    Sound s(0.75f, 271);
    Voice groan = Tone(Wave::Saw, 0, 210, 85, {0.03f, 0.3f, 0.4f, 0.1f, 0.2f}, 0.8f);
    groan.softness = 0.6f;
    groan.lowpass = 1200;
    groan.lowpassEnd = 400;
    groan.vibratoHz = 13;
    groan.vibratoDepth = 0.07f;
    s.Add(groan);
    s.Add(Noise(0.02f, 1500, 500, {0.02f, 0.25f, 0.2f, 0.1f, 0.1f}, 0.3f));
    s.Add(Tone(Wave::Sine, 0.5f, 110, 50, Pluck(0.12f), 0.8f));
    s.Add(Noise(0.5f, 900, 300, Pluck(0.08f), 0.4f));
    return s.Finish(0.55f);
}

// Coins from a kill: two quick bright notes and a sparkle.
Sound CampaignCoin() {
    Sound s(0.36f, 281);
    Voice a = Tone(Wave::Square, 0, 1174.66f, 0, {0.002f, 0.06f, 0.5f, 0.0f, 0.01f}, 0.8f);  // D6
    a.softness = 0.75f;
    a.lowpass = 5000;
    s.Add(a);
    Voice b = a;
    b.start = 0.06f;
    b.freq = 1567.98f;  // G6
    b.env = {0.002f, 0.26f, 0.0f, 0, 0.02f};
    s.Add(b);
    s.Add(Bell(0.06f, 3135.96f, 0.18f, 0.2f));
    return s.Finish(0.45f);
}

// A civilian joins the squad: a warm rising chime.
Sound PeopleJoin() {
    Sound s(0.8f, 291);
    const float notes[] = {523.25f, 659.25f, 783.99f};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) s.Add(Bell(0.07f * i, notes[i], i == 2 ? 0.55f : 0.25f, 0.8f));
    s.Add(Bell(0.21f, 1567.98f, 0.4f, 0.25f));
    Voice shimmer = Noise(0.05f, 9000, 6000, {0.1f, 0.3f, 0, 0, 0.1f}, 0.08f);
    s.Add(shimmer);
    return s.Finish(0.55f);
}

// A civilian caught: a short cry that falls, and a thud.
Sound PeopleDeath() {
    Sound s(0.6f, 301);
    Voice cry = Tone(Wave::Triangle, 0, 700, 330, {0.01f, 0.25f, 0.2f, 0.05f, 0.1f}, 0.7f);
    cry.vibratoHz = 7;
    cry.vibratoDepth = 0.03f;
    cry.lowpass = 3000;
    s.Add(cry);
    s.Add(Tone(Wave::Sine, 0.28f, 130, 55, Pluck(0.14f), 0.9f));
    s.Add(Noise(0.28f, 1500, 400, Pluck(0.08f), 0.4f));
    return s.Finish(0.55f);
}

// The stage won: a bright fanfare over a chord.
Sound Win() {
    Sound s(1.8f, 311);
    const float notes[] = {392.0f, 523.25f, 659.25f, 783.99f, 1046.5f};  // G4 C5 E5 G5 C6
    const float at[] = {0.0f, 0.12f, 0.24f, 0.36f, 0.6f};
    for (int i = 0; i < 5; ++i) {
        Voice v = Tone(Wave::Square, at[i], notes[i], 0,
                       {0.005f, 0.15f, i == 4 ? 0.5f : 0.2f, i == 4 ? 0.4f : 0.0f, 0.3f}, 0.5f);
        v.softness = 0.8f;
        v.lowpass = 3500;
        s.Add(v);
        s.Add(Bell(at[i], notes[i] * 2, 0.3f, 0.3f));
    }
    for (float f : {523.25f, 659.25f, 783.99f})
        s.Add(Tone(Wave::Triangle, 0.6f, f, 0, {0.05f, 0.2f, 0.6f, 0.45f, 0.45f}, 0.3f));
    return s.Finish(0.6f);
}

// The stage lost: a slow fall in a minor key, the last note sagging.
Sound Lose() {
    Sound s(1.8f, 321);
    const float notes[] = {440.0f, 392.0f, 349.23f, 261.63f};  // A4 G4 F4 C4
    for (int i = 0; i < 4; ++i) {
        Voice v =
            Tone(Wave::Triangle, 0.3f * i, notes[i], i == 3 ? notes[i] * 0.92f : 0,
                 i == 3 ? Envelope{0.01f, 0.3f, 0.45f, 0.35f, 0.5f} : Envelope{0.01f, 0.26f, 0.0f, 0, 0.05f});
        v.vibratoHz = 5;
        v.vibratoDepth = i == 3 ? 0.014f : 0.006f;
        v.lowpass = 1800;
        s.Add(v);
    }
    s.Add(Tone(Wave::Sine, 0.9f, 87.31f, 0, {0.1f, 0.3f, 0.5f, 0.3f, 0.4f}, 0.5f));  // F2 under the fall
    return s.Finish(0.6f);
}

// The ruined street, looped: wind that rises and falls, a far rumble, a siren somewhere in the city and
// a clink of debris. The loop's ends are its quietest moments, so the seam hides in a lull.
Sound DefenceAmbience() {
    const float length = 8.0f;
    Sound s(length, 331);
    s.Add(Noise(0, 260, 0, {1.2f, 0.3f, 0.85f, length - 3.2f, 1.7f}, 0.5f));
    // two gusts, each a swell up and a fall away
    for (float at : {1.0f, 4.6f}) {
        s.Add(Noise(at, 220, 700, {1.2f, 0.2f, 0.0f, 0, 0.05f}, 0.45f));
        s.Add(Noise(at + 1.2f, 700, 220, {0.05f, 1.4f, 0, 0, 0.1f}, 0.45f));
    }
    s.Add(Tone(Wave::Sine, 2.0f, 48, 40, {1.0f, 1.2f, 0.3f, 0.6f, 1.2f}, 0.5f));
    Voice siren = Tone(Wave::Sine, 3.0f, 560, 820, {0.8f, 0.9f, 0.0f, 0, 0.1f}, 0.08f);
    siren.vibratoHz = 0.6f;
    siren.vibratoDepth = 0.05f;
    siren.lowpass = 1200;
    s.Add(siren);
    Voice down = siren;
    down.start = 4.7f;
    down.freq = 820;
    down.freqEnd = 560;
    down.env = {0.1f, 1.4f, 0, 0, 0.1f};
    s.Add(down);
    s.Add(Bell(2.6f, 2349.3f, 0.3f, 0.05f));
    s.Add(Bell(6.1f, 1975.5f, 0.25f, 0.04f));
    return s.Finish(0.5f);
}

}  // namespace

const std::vector<Effect>& CampaignSounds() {
    static const std::vector<Effect> list = {
        {"sounds/campaign/shot_ranger", ShotRanger},
        {"sounds/campaign/shot_lightning", ShotLightning},
        {"sounds/campaign/shot_shotgun", ShotShotgun},
        {"sounds/campaign/shot_crack", ShotCrack},
        {"sounds/campaign/shot_commander", ShotCommander},
        {"sounds/campaign/bullet_hit", BulletHit},
        {"sounds/campaign/rocket_hit", RocketHit},
        {"sounds/campaign/zombie_death", ZombieDeath},
        {"sounds/campaign/coin", CampaignCoin},
        {"sounds/campaign/people_join", PeopleJoin},
        {"sounds/campaign/people_death", PeopleDeath},
        {"sounds/campaign/win", Win},
        {"sounds/campaign/lose", Lose},
        {"sounds/campaign/defence_ambience", DefenceAmbience, true},
    };
    return list;
}

}  // namespace Sfx
