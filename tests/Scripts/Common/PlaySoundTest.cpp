/*
 * Plays short generated sounds through the PlaySound behaviour and checks which clip ends up on
 * its AudioSource. The fixture writes two WAV files into a temporary assets folder and points the
 * application there. It sets headless mode before opening the audio device, so no real output is
 * used. Closing the device and restoring the paths happens in TearDown, since both are shared by
 * the whole program.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Data/Resources.h"
#include "Scripts/Common/PlaySound.h"
#include "Synth.h"

namespace fs = std::filesystem;

namespace {

// Half a second of a 16-bit mono tone.
void WriteWav(const fs::path& file) {
    const int rate = 22050, frames = rate / 2;
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    // A step of 0.1 radians per sample at 22050 Hz gives a tone of about 351 Hz. The peak of 8000
    // stays well inside the 16-bit range.
    for (int i = 0; i < frames; ++i) samples[size_t(i)] = int16_t(8000 * std::sin(0.1f * float(i)));
    ASSERT_TRUE(Sfx::WriteWav(file, samples, rate));
}

class PlaySoundTest : public testing::Test {
protected:
    void SetUp() override {
        previousAssets_ = Application::assetsPath();
        wasHeadless_ = Application::isHeadless();
        // The process id keeps test programs running at the same time out of each other's folder,
        // which TearDown deletes whole.
        root_ = fs::temp_directory_path() / ("outbreak-playsound-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Resources" / "Sounds");
        WriteWav(root_ / "Resources" / "Sounds" / "click.wav");
        WriteWav(root_ / "Resources" / "Sounds" / "swipe.wav");
        Application::SetAssetsPath(root_);
        Application::SetHeadless(true);  // the silent output
        Resources::UnloadUnused();
        ASSERT_TRUE(AudioDevice::Open());
    }
    void TearDown() override {
        AudioDevice::Close();
        Resources::UnloadUnused();
        Application::SetAssetsPath(previousAssets_);
        Application::SetHeadless(wasHeadless_);
        fs::remove_all(root_);
    }
    PlaySound& Speaker() { return GameObject::Create("btnStart").AddComponent<PlaySound>(); }

    TestWorld world_;
    fs::path root_, previousAssets_;
    bool wasHeadless_ = false;
};

TEST_F(PlaySoundTest, PlaysTheNamedClipOnASourceItAdds) {
    PlaySound& p = Speaker();
    // No source exists yet, so the one found after Play was added by it.
    ASSERT_EQ(p.GetComponent<AudioSource>(), nullptr);
    p.Play("click");
    ASSERT_NE(p._clip, nullptr);
    EXPECT_EQ(p._clip->resourcePath(), "Sounds/click");
    AudioSource* source = p.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), p._clip);
    EXPECT_TRUE(source->isPlaying());
    // Nothing to warn about; the audio layer's note of a clip's first play is information only.
    for (const Log::Line& line : Log::Captured()) EXPECT_EQ(line.level, Log::Level::Info) << line.text;
}

TEST_F(PlaySoundTest, ANewSoundReplacesTheOneOnTheSameSource) {
    PlaySound& p = Speaker();
    p.Play("click");
    p.Play("swipe");
    EXPECT_EQ(p._clip->resourcePath(), "Sounds/swipe");
    EXPECT_EQ(p.GetComponent<AudioSource>()->clip(), p._clip);
    // GetComponent returns a single source and would hide a second one, so the components are
    // counted directly.
    int sources = 0;
    for (const auto& c : p.gameObject().components())
        sources += dynamic_cast<AudioSource*>(c.get()) != nullptr;
    EXPECT_EQ(sources, 1);
}

TEST_F(PlaySoundTest, MissingSoundLogsItsPathAndLeavesThePlayingOneAlone) {
    struct Case {
        const char* name;
        const char* logged;
    };
    // Names are matched with their letter case: "Click" is missing although click.wav exists. An
    // empty name and one that climbs out of the folder count as missing too, and are logged with
    // the path as given.
    for (const Case& c : {Case{"nothing", "Sounds/nothing"}, Case{"Click", "Sounds/Click"},
                          Case{"", "Sounds/"}, Case{"../../etc/passwd", "Sounds/../../etc/passwd"}}) {
        SCOPED_TRACE(c.name);
        // Clears what earlier cases logged, so the error found below belongs to this one.
        Log::ClearCapture();
        PlaySound& p = Speaker();
        p.Play("click");
        p.Play(c.name);
        // The failed lookup clears the behaviour's own clip, while the source keeps "click" and
        // goes on playing; after a miss the two no longer agree.
        EXPECT_EQ(p._clip, nullptr);
        EXPECT_TRUE(Log::Contains(Log::Level::Error, c.logged));
        AudioSource* source = p.GetComponent<AudioSource>();
        EXPECT_EQ(source->clip()->resourcePath(), "Sounds/click");
        EXPECT_TRUE(source->isPlaying());
    }
}

}  // namespace
