// The rescue train's sounds: its engine, its whistle, a civilian climbing aboard, a zombie run over,
// and the crash into an obstacle.
#include "Synth.h"

namespace Sfx {

namespace {

// One puff of the engine: a breath of low-passed noise over a soft thump.
void Chuff(Sound& s, float start, float gain) {
    Voice steam;
    steam.wave = Wave::Noise;
    steam.start = start;
    steam.gain = gain;
    steam.lowpass = 1800;
    steam.lowpassEnd = 500;
    steam.env = {0.012f, 0.22f, 0.0f, 0, 0.04f};
    s.Add(steam);
    Voice thump;
    thump.start = start;
    thump.freq = 95;
    thump.freqEnd = 60;
    thump.gain = 0.55f * gain;
    thump.env = {0.006f, 0.16f, 0.0f, 0, 0.03f};
    s.Add(thump);
}

// A wheel crossing a rail joint.
void Clack(Sound& s, float start) {
    Voice click;
    click.wave = Wave::Noise;
    click.start = start;
    click.gain = 0.35f;
    click.lowpass = 4200;
    click.env = {0.001f, 0.025f, 0, 0, 0.01f};
    s.Add(click);
    Voice ring;
    ring.start = start;
    ring.freq = 1250;
    ring.gain = 0.08f;
    ring.env = {0.001f, 0.05f, 0, 0, 0.01f};
    s.Add(ring);
}

// Loops: four puffs and two clacks in 1.6 s, quiet at both ends so the seam does not show.
Sound Engine() {
    Sound s(1.6f, 211);
    for (int i = 0; i < 4; ++i) Chuff(s, 0.4f * i, i % 2 == 0 ? 1.0f : 0.75f);
    Clack(s, 0.3f);
    Clack(s, 1.1f);
    return s.Finish(0.5f);
}

// A steam whistle: three reedy notes of a chord swelling together, with a breath of air.
Sound Horn() {
    Sound s(1.25f, 223);
    for (float f : {466.16f, 587.33f, 698.46f}) {  // B♭4 D5 F5
        Voice pipe;
        pipe.wave = Wave::Saw;
        pipe.softness = 0.75f;
        pipe.freq = f * 0.97f;
        pipe.freqEnd = f;
        pipe.gain = 0.4f;
        pipe.vibratoHz = 5.5f;
        pipe.vibratoDepth = 0.004f;
        pipe.lowpass = 2600;
        pipe.env = {0.07f, 0.1f, 0.85f, 0.7f, 0.3f};
        s.Add(pipe);
    }
    Voice air;
    air.wave = Wave::Noise;
    air.gain = 0.18f;
    air.lowpass = 3500;
    air.env = {0.05f, 0.1f, 0.6f, 0.7f, 0.3f};
    s.Add(air);
    return s.Finish(0.6f);
}

// Aboard: a bright two-note bell and a soft pop.
Sound Pickup() {
    Sound s(0.55f, 227);
    for (int i = 0; i < 2; ++i) {
        Voice bell;
        bell.start = 0.09f * i;
        bell.freq = i == 0 ? 1318.51f : 1760.0f;  // E6 A6
        bell.gain = i == 0 ? 0.8f : 1.0f;
        bell.env = {0.002f, 0.32f, 0, 0, 0.05f};
        bell.harmonics = {0.3f, 0.1f};
        s.Add(bell);
    }
    Voice pop;
    pop.freq = 420;
    pop.freqEnd = 900;
    pop.gain = 0.5f;
    pop.env = {0.002f, 0.06f, 0, 0, 0.02f};
    s.Add(pop);
    return s.Finish(0.55f);
}

// A zombie under the plough: a heavy low punch and a wet squelch.
Sound Thud() {
    Sound s(0.34f, 229);
    Voice punch;
    punch.freq = 150;
    punch.freqEnd = 45;
    punch.env = {0.002f, 0.22f, 0, 0, 0.05f};
    s.Add(punch);
    Voice squelch;
    squelch.wave = Wave::Noise;
    squelch.gain = 0.6f;
    squelch.lowpass = 1400;
    squelch.lowpassEnd = 300;
    squelch.env = {0.003f, 0.12f, 0, 0, 0.04f};
    s.Add(squelch);
    Voice slap = squelch;
    slap.start = 0.04f;
    slap.gain = 0.3f;
    slap.lowpass = 3000;
    slap.env = {0.001f, 0.04f, 0, 0, 0.01f};
    s.Add(slap);
    return s.Finish(0.65f);
}

// Into an obstacle: a rushing crunch falling in pitch, a deep boom and clanging metal.
Sound Crash() {
    Sound s(1.5f, 233);
    for (int i = 0; i < 2; ++i) {
        Voice crunch;
        crunch.wave = Wave::Noise;
        crunch.start = 0.22f * i;
        crunch.gain = i == 0 ? 1.0f : 0.6f;
        crunch.lowpass = 6000;
        crunch.lowpassEnd = 350;
        crunch.env = {0.002f, 0.7f, 0, 0, 0.2f};
        s.Add(crunch);
    }
    Voice boom;
    boom.freq = 90;
    boom.freqEnd = 32;
    boom.gain = 1.1f;
    boom.env = {0.003f, 0.8f, 0, 0, 0.2f};
    s.Add(boom);
    const float clangs[][3] = {
        {0.02f, 523.0f, 0.5f}, {0.05f, 777.0f, 0.4f}, {0.26f, 1123.0f, 0.35f}, {0.4f, 689.0f, 0.25f}};
    for (const auto& c : clangs) {
        Voice metal;
        metal.start = c[0];
        metal.freq = c[1];
        metal.gain = c[2];
        metal.env = {0.002f, 0.5f, 0, 0, 0.1f};
        metal.harmonics = {0.5f, 0.3f, 0.2f};
        s.Add(metal);
    }
    return s.Finish(0.65f);
}

}  // namespace

const std::vector<Effect>& TrainSounds() {
    static const std::vector<Effect> list = {
        {"sounds/campaign/engine", Engine, true}, {"sounds/campaign/horn", Horn},
        {"sounds/campaign/pickup", Pickup},       {"sounds/campaign/thud", Thud},
        {"sounds/campaign/crash", Crash},
    };
    return list;
}

}  // namespace Sfx
