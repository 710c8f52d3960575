/*
 * Tests clips, sources, the master volume and the output device on top of SDL_mixer, with no sound
 * card needed. The DiskAudio fixture makes SDL write its output to a raw file, so a test can
 * either examine the samples or ask the mixer how many channels are busy. The driver is chosen
 * when the device opens, which is why the device is closed before the environment changes. Clips
 * are loaded by path from a temporary assets folder filled with short generated tones. Two tests
 * without the fixture cover volume clamping and the dummy driver of headless runs.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioListener.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Log.h"
#include "Platform/Data/DataFixture.h"
#include "Platform/Data/Instantiate.h"
#include "Synth.h"

namespace fs = std::filesystem;

namespace {

// A mono 16-bit sine tone, at a rate other than the output's so the loader has to convert.
void WriteTone(const fs::path& file, float seconds, float hz = 440, int rate = 22050) {
    int frames = static_cast<int>(seconds * rate);
    // The amplitude of 12000 is a little over a third of the 16-bit range, which leaves headroom
    // so that conversion does not clip the tone.
    std::vector<int16_t> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(6.2831853f * hz * i / rate));
    // A fatal assertion needs a function that returns void, and it leaves only this helper, not
    // the test that called it.
    ASSERT_TRUE(Sfx::WriteWav(file, samples, rate));
}

// Waits (up to a generous limit) for a condition the audio thread brings about.
bool WaitFor(const std::function<bool()>& done) {
    // A steady clock keeps the limit correct when the system time is changed. The limit only
    // matters when something hangs, as success returns within about 5 ms of the condition coming
    // true.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Sound output captured through SDL's disk driver into a file of raw 16-bit stereo frames.
class DiskAudio : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("outbreak-audio-" + std::to_string(::getpid()));
        fs::create_directories(root / "assets" / "Resources" / "Sounds");
        WriteTone(root / "assets" / "Resources" / "Sounds" / "tone.wav", 1.0f);
        WriteTone(root / "assets" / "Resources" / "Sounds" / "blip.wav", 0.05f, 880);
        // Has the extension of a sound and none of its content, so it is found and then fails to
        // decode.
        std::ofstream(root / "assets" / "Resources" / "Sounds" / "broken.ogg") << "not a sound at all";
        Application::SetAssetsPath(root / "assets");
        output = root / "out.raw";
        // A device left open by an earlier test would keep its old driver, and the variables set
        // below would have no effect. The loaded clips go as well, since they may come from
        // another assets folder.
        AudioDevice::Close();
        Resources::UnloadUnused();
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        // The master volume and the play counts belong to the process, so an earlier test could
        // otherwise change the results here.
        AudioListener::SetVolume(1);
        AudioSource::ResetPlayCounts();
    }
    void TearDown() override {
        AudioSource::ResetPlayCounts();
        // Closed before the folder is removed, because the disk driver writes to a file inside it.
        AudioDevice::Close();
        Resources::UnloadUnused();
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        AudioListener::SetVolume(1);
        fs::remove_all(root);
        DataTest::TearDown();
    }

    AudioSource& NewSource(const std::string& clip, const char* name = "speaker") {
        GameObject& g = GameObject::Create(name);
        auto& s = g.AddComponent<AudioSource>();
        // Keeps the source quiet until a test calls Play, so that each test controls what sounds
        // and what is counted.
        s.playOnAwake = false;
        if (!clip.empty()) s.SetClip(Resources::Load<AudioClip>(clip));
        return s;
    }

    // What the output played from the moment play() ran, for at least the given seconds.
    std::vector<int16_t> Capture(const std::function<void()>& play, float seconds = 0.3f) {
        // Opens the device afresh for each capture. Closing it again below ends whatever still
        // plays, so one capture does not run into the next.
        EXPECT_TRUE(AudioDevice::Open());
        EXPECT_EQ(AudioDevice::driver(), "disk");
        std::error_code ec;
        // Remembers how much was written before play() runs; reading starts at this offset, so
        // earlier output is left out.
        auto start = fs::file_size(output, ec);
        play();
        // A frame is 4 bytes: two channels of 16 bits each. The default of 0.3 s therefore waits
        // for 0.3 * kFrequency * 4 more bytes.
        auto wanted = start + static_cast<uintmax_t>(seconds * AudioDevice::kFrequency) * 4;
        EXPECT_TRUE(WaitFor([&] { return fs::file_size(output, ec) >= wanted; }));
        // The file is read only after the device is closed, so that the driver is no longer
        // writing to it.
        AudioDevice::Close();
        std::ifstream in(output, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(start));
        std::vector<int16_t> samples;
        int16_t s;
        while (in.read(reinterpret_cast<char*>(&s), 2)) samples.push_back(s);
        return samples;
    }

    static int Peak(const std::vector<int16_t>& samples) {
        int peak = 0;
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }

    fs::path root, output;
};

TEST_F(DiskAudio, PlayIsHeardAndScaledByTheSourceAndTheMasterVolume) {
    struct Case {
        const char* what;
        float master, source;
        float lowest, highest;  // peak relative to full volume
    };
    // Bounds of 0 and 0 demand complete silence. With a full peak of 10000, half volume has to
    // land between 4000 and 6000.
    const Case cases[] = {
        {"master 0 is silent", 0, 1, 0, 0},
        {"half master volume", 0.5f, 1, 0.4f, 0.6f},
        {"half source volume", 1, 0.5f, 0.4f, 0.6f},
        {"source 0 is silent", 1, 0, 0, 0},
    };
    AudioSource& s = NewSource("Sounds/tone");
    ASSERT_NE(s.clip(), nullptr);
    // Both volumes are 1 here, and the other peaks are judged relative to this one, so the loss
    // from converting the tone cancels out.
    int full = Peak(Capture([&] { s.Play(); }));
    EXPECT_GT(full, 3000) << "output after Play is silent";
    for (const Case& c : cases) {
        AudioListener::SetVolume(c.master);
        s.SetVolume(c.source);
        int peak = Peak(Capture([&] { s.Play(); }));
        EXPECT_GE(peak, c.lowest * full) << c.what;
        EXPECT_LE(peak, c.highest * full) << c.what;
    }
}

TEST_F(DiskAudio, MutingWhileASoundPlaysSilencesTheRestOfIt) {
    AudioSource& s = NewSource("Sounds/tone");
    auto samples = Capture([&] {
        s.Play();
        AudioListener::SetVolume(0);
    });
    // The first buffer may still carry the start of the tone; what follows is silent.
    size_t buffer = 1024 * 2 * 2;
    // The offset counts samples, not bytes: 4096 of them are 2048 stereo frames. The check also
    // keeps begin() + buffer inside the vector.
    ASSERT_GT(samples.size(), buffer);
    EXPECT_EQ(Peak(std::vector<int16_t>(samples.begin() + buffer, samples.end())), 0);
}

TEST_F(DiskAudio, PlayReplacesWhatTheSameSourcePlaysButNotOtherSources) {
    ASSERT_TRUE(AudioDevice::Open());
    AudioSource& a = NewSource("Sounds/tone", "a");
    AudioSource& b = NewSource("Sounds/tone", "b");
    a.Play();
    a.Play();
    // Mix_Playing(-1) gives the number of channels playing across the whole mixer, so a stacked
    // second copy would show up as 2.
    EXPECT_EQ(Mix_Playing(-1), 1) << "a second Play on one source restarts, it does not stack";
    b.Play();
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());

    // Disabling or deactivating a source stops it; enabling plays again only with playOnAwake.
    b.SetEnabled(false);
    EXPECT_FALSE(b.isPlaying());
    b.Play();
    EXPECT_FALSE(b.isPlaying()) << "a disabled source stays silent";
    // Set while the source is still disabled, because it is the enabling that reads it.
    b.playOnAwake = true;
    b.SetEnabled(true);
    EXPECT_TRUE(b.isPlaying());
    b.gameObject().SetActive(false);
    EXPECT_FALSE(b.isPlaying());
    // Asks the mixer as well, in case a channel still sounds after its source has let go of it.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(DiskAudio, EveryPlayAskedForIsCountedHeardOrNot) {
    ASSERT_TRUE(AudioDevice::Open());
    AudioSource& s = NewSource("Sounds/tone");
    EXPECT_EQ(s.playRequests(), 0);
    s.Play();
    s.SetEnabled(false);
    s.Play();  // silent, and still asked for
    s.playOnAwake = true;
    s.SetEnabled(true);  // plays on its own
    // One heard play, one on a disabled source, and one that enabling started.
    EXPECT_EQ(s.playRequests(), 3);
}

TEST_F(DiskAudio, ASourceThatLostItsChannelNeverStopsTheNewOwner) {
    ASSERT_TRUE(AudioDevice::Open());
    AudioSource& first = NewSource("Sounds/blip", "first");
    first.Play();
    // Once the 0.05 s blip has ended, its channel is free for another source, although this one
    // was never told to stop.
    ASSERT_TRUE(WaitFor([&] { return !first.isPlaying(); }));
    // Fill every channel so the finished one is handed on.
    std::vector<AudioSource*> others;
    // With -1, Mix_AllocateChannels changes nothing and returns the number of channels, so the
    // loop fills them all, including the one that first had.
    for (int i = 0; i < Mix_AllocateChannels(-1); ++i) {
        others.push_back(&NewSource("Sounds/tone", "other"));
        others.back()->maxCopies = 0;  // every channel sounds the same clip here
        others.back()->Play();
    }
    // If the source trusted its old channel number alone, this would cut off whichever of the
    // others now owns that channel.
    first.Stop();
    for (AudioSource* o : others) EXPECT_TRUE(o->isPlaying());
}

TEST_F(DiskAudio, CopiesOfOneClipAreCappedAcrossSourcesAndOnlyWhatSoundsIsCounted) {
    ASSERT_TRUE(AudioDevice::Open());
    std::vector<AudioSource*> crowd;
    for (int i = 0; i < 5; ++i) crowd.push_back(&NewSource("Sounds/tone", "crowd"));
    // The limit is a setting of each source, but it is compared with the copies of the clip that
    // sound across all sources. Of five plays the first three get through.
    for (AudioSource* s : crowd) s->maxCopies = 3;
    for (AudioSource* s : crowd) s->Play();
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_FALSE(crowd[3]->isPlaying());
    EXPECT_FALSE(crowd[4]->isPlaying());
    EXPECT_EQ(AudioSource::PlayCount("Sounds/tone"), 3) << "dropped plays are not counted";

    // Its own copy is replaced, so the total stays at 3. The restart does count as a play, which
    // brings the count to 4.
    crowd[0]->Play();
    EXPECT_TRUE(crowd[0]->isPlaying()) << "a source at the cap may restart its own copy";
    EXPECT_EQ(Mix_Playing(-1), 3);

    AudioSource& other = NewSource("Sounds/blip", "other");
    other.maxCopies = 1;
    other.Play();
    EXPECT_TRUE(other.isPlaying()) << "the cap is per clip";

    AudioSource& free = NewSource("Sounds/tone", "uncapped");
    // 0 means no limit, so this becomes a fourth copy of the tone where a capped source would have
    // been refused.
    free.maxCopies = 0;
    free.Play();
    EXPECT_TRUE(free.isPlaying());

    free.Stop();
    // With the uncapped copy stopped too, crowd[0] and crowd[2] are still sounding. That is one
    // below the limit of 3, so the next play is accepted.
    crowd[1]->Stop();
    crowd[3]->Play();
    EXPECT_TRUE(crowd[3]->isPlaying()) << "a stopped copy frees its place";
    // Three first plays, the restart of crowd[0], the uncapped source and crowd[3] at the end make
    // 6.
    EXPECT_EQ(AudioSource::PlayCount("Sounds/tone"), 6);
    EXPECT_EQ(AudioSource::PlayCount("Sounds/blip"), 1);
    EXPECT_EQ(AudioSource::PlayCount("Sounds/none"), 0);
}

TEST_F(DiskAudio, ALoopKeepsPlayingAndAOneShotEnds) {
    ASSERT_TRUE(AudioDevice::Open());
    AudioSource& once = NewSource("Sounds/blip", "once");
    AudioSource& looped = NewSource("Sounds/blip", "looped");
    // Both sources share one clip, so looping has to belong to the source and not to the clip.
    looped.SetLoop(true);
    once.Play();
    looped.Play();
    EXPECT_TRUE(WaitFor([&] { return !once.isPlaying(); }));
    EXPECT_TRUE(looped.isPlaying());
}

TEST_F(DiskAudio, MissingOrBrokenClipsLogAnErrorAndPlayNothing) {
    Log::ClearCapture();
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/none"), nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/tone"), nullptr) << "paths keep their letter case";
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/broken"), nullptr);
    // Other failed loads are logged too, so the test searches all lines instead of expecting a
    // certain one.
    bool named = false;
    for (const Log::Line& l : Log::Captured())
        named |= l.level == Log::Level::Error && l.text.find("broken.ogg") != std::string::npos;
    EXPECT_TRUE(named) << "the error line names the file that failed";

    AudioSource& s = NewSource("");
    s.Play();  // no clip: nothing, no error
    EXPECT_FALSE(s.isPlaying());
    // Clears the errors of the direct loads above, one of which was for the same missing path.
    Log::ClearCapture();
    auto& g = GameObject::Create("data");
    auto& fromData = g.AddComponent<AudioSource>();
    fromData.playOnAwake = false;
    // Only the path is given here, as data would give it. The error has to name both the object
    // and the path, so that the faulty entry can be found.
    fromData.SetClipPath("Sounds/none");
    fromData.Play();
    EXPECT_FALSE(fromData.isPlaying());
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "AudioSource on data: no clip \"Sounds/none\""));
}

TEST_F(DiskAudio, ClipsAreKeptAndKnowTheirPathAndLength) {
    AudioClip* tone = Resources::Load<AudioClip>("Sounds/tone");
    ASSERT_NE(tone, nullptr);
    // The same pointer comes back: a loaded clip is kept and not read a second time.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/tone"), tone);
    EXPECT_EQ(tone->name(), "tone");
    EXPECT_EQ(tone->resourcePath(), "Sounds/tone");
    // The tolerance allows for a few frames gained or lost when 22050 Hz is converted to the
    // output rate.
    EXPECT_NEAR(tone->length(), 1.0f, 0.01f);

    // A source keeps playing samples whose clip was unloaded meanwhile; its clip then reads as none
    // until the path loads again.
    ASSERT_TRUE(AudioDevice::Open());
    AudioSource& s = NewSource("Sounds/tone");
    s.Play();
    // Copied before the unload, because the clip pointer must not be used after it.
    const uint64_t id = tone->id();
    Resources::UnloadUnused();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(AudioClip::Find(id), nullptr);
    EXPECT_EQ(s.clip(), nullptr);
}

TEST_F(DiskAudio, SourcesFromDataPlayOnEnableAndClonesKeepTheirClip) {
    // The first object does not mention playOnAwake and is expected to play, so true is the
    // default. The second turns it off.
    auto roots = Load(R"({"objects": [
        {"name": "music", "components": [{"type": "AudioSource", "clip": "Sounds/tone", "loop": true, "volume": 0.25}]},
        {"name": "quiet", "components": [{"type": "AudioSource", "clip": "Sounds/tone", "playOnAwake": false}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u);
    auto* music = roots[0]->GetComponent<AudioSource>();
    auto* quiet = roots[1]->GetComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), 0.25f);
    EXPECT_FALSE(quiet->isPlaying());

    GameObject* copy = &Instantiate(*roots[0]);
    auto* copied = copy->GetComponent<AudioSource>();
    EXPECT_EQ(copied->clip(), music->clip());
    EXPECT_TRUE(copied->isPlaying());
    // The music and its copy sound together, while the quiet source adds nothing.
    EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST(AudioListener, MasterVolumeIsClampedToZeroToOne) {
    struct Case {
        float set, read;
    };
    // NAN is the awkward case: every comparison with it is false, so a simple range check would
    // let it through. It has to read as 0.
    for (Case c : {Case{0.3f, 0.3f}, Case{-1, 0}, Case{2, 1}, Case{NAN, 0}, Case{1, 1}}) {
        AudioListener::SetVolume(c.set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.read) << c.set;
    }
    // The volume is shared by the whole process, so it goes back to full for the tests that
    // follow.
    AudioListener::SetVolume(1);
}

TEST(AudioDevice, HeadlessRunsUseTheDummyDriverUnlessOneIsNamed) {
    // An open device would keep its driver. It is closed and the variable removed, so that Open
    // has to choose one by itself.
    AudioDevice::Close();
    ::unsetenv("SDL_AUDIODRIVER");
    Application::SetHeadless(true);
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_EQ(AudioDevice::driver(), "dummy");
    // The silent output still plays: sources report what they play as anywhere else.
    fs::path previous = Application::assetsPath();
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    {
        // The inner block destroys the world and its source before the clips are unloaded and the
        // device closes.
        TestWorld world;
        auto& s = GameObject::Create("speaker").AddComponent<AudioSource>();
        s.SetClip(Resources::Load<AudioClip>("Sounds/confirm"));
        s.Play();
        EXPECT_TRUE(s.isPlaying());
    }
    Resources::UnloadUnused();
    Application::SetAssetsPath(previous);
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::isOpen());
}

}  // namespace
