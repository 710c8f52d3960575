/*
 * Checks the synthesised effects from three sides: the raw samples of each catalogue entry, the
 * Envelope and WriteWav helpers on their own, and the lookup of sound files by path through
 * Resources. The catalogue suite takes its cases from Sfx::Catalogue(), so a new effect is tested
 * without new code here. The lookup tests switch the application's assets path for their own use
 * and put the previous one back at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Core/Application.h"
#include "Platform/Data/Resources.h"
#include "Synth.h"

// The effect's path, where the test list would otherwise print its bytes.
namespace Sfx {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Effect.
void PrintTo(const Effect& e, std::ostream* os) { *os << e.path; }
}  // namespace Sfx

namespace fs = std::filesystem;

namespace {

class EverySound : public testing::TestWithParam<Sfx::Effect> {};

TEST_P(EverySound, IsAudibleUnclippedAndStartsAndEndsInSilence) {
    Sfx::Sound s = GetParam().make();
    const auto& x = s.samples();
    ASSERT_FALSE(x.empty());
    float peak = 0;
    double energy = 0;
    for (float v : x) {
        // std::max(peak, NaN) keeps peak, so a NaN sample would slip past both peak limits below.
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::abs(v));
        energy += v * v;
    }
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 0.71f) << "headroom for several sounds at once";
    // Root mean square over the whole sound. One sample of 0.7 among 10000 silent ones passes the
    // peak check but gives only 0.007 here.
    EXPECT_GT(std::sqrt(energy / x.size()), 0.02) << "more than a blip";
    EXPECT_LT(std::abs(x.front()), 0.01f) << "a click at the start";
    EXPECT_LT(std::abs(x.back()), 0.01f) << "a click at the end";
    EXPECT_GE(s.seconds(), 0.04f);
    EXPECT_LE(s.seconds(), GetParam().loop ? 12.0f : 2.0f) << "effects stay short, ambiences loop";
    // The vectors are compared exactly, without tolerance, so any noise in a sound has to come out
    // the same on each call of make().
    EXPECT_EQ(GetParam().make().samples(), x) << "the same sound every build";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EverySound, testing::ValuesIn(Sfx::Catalogue()),
                         [](const testing::TestParamInfo<Sfx::Effect>& info) {
                             std::string name = info.param.path;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique: "sounds/hit" becomes "sounds_hit", and
                             // two paths that differ only in punctuation would clash.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(SynthEnvelope, RisesDecaysHoldsAndReleases) {
    Sfx::Envelope e{0.01f, 0.1f, 0.5f, 0.2f, 0.1f};
    struct Case {
        float t, level;
    };
    // The level reaches 1 at 0.01, falls to 0.5 at 0.11, holds until 0.31 and is 0 at 0.41, the
    // sum of the four durations. Times before the start and after the end give 0.
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.005f, 0.5f}, Case{0.01f, 1}, Case{0.11f, 0.5f},
                   Case{0.2f, 0.5f}, Case{0.31f, 0.5f}, Case{0.41f, 0}, Case{5, 0}})
        EXPECT_NEAR(e.At(c.t), c.level, 1e-3) << "t=" << c.t;
    EXPECT_FLOAT_EQ(e.length(), 0.41f);
}

TEST(SynthWav, WritesPcmTheMixerCanRead) {
    // The process id keeps test processes running side by side from writing the same file.
    fs::path file = fs::temp_directory_path() / ("outbreak-synth-" + std::to_string(::getpid()) + ".wav");
    std::vector<float> samples = {0, 0.5f, -0.5f, 2.0f, -2.0f};  // out of range clamps
    ASSERT_TRUE(Sfx::WriteWav(file, samples));
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    auto at = [&](size_t i) { return *reinterpret_cast<const int16_t*>(&bytes[44 + 2 * i]); };
    // With a full scale of 32767, 0.5 gives 16383.5, so the writer must round; cutting off would
    // give 16383.
    EXPECT_EQ(at(1), 16384);
    EXPECT_EQ(at(3), 32767);
    EXPECT_EQ(at(4), -32767);
    fs::remove(file);
}

// The sounds the game asks for by path, found by the game's own lookup in the generated folder.
TEST(GeneratedSounds, TheGameFindsEverySoundItAsksFor) {
    fs::path previous = Application::assetsPath();
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    Resources::UnloadUnused();
    for (const char* path :
         {"Sounds/click", "Sounds/swipe", "Sounds/confirm", "Sounds/error", "sounds/Corpse_atk",
          "sounds/bite", "sounds/shot", "sounds/coin", "sounds/hit", "sounds/day_won", "sounds/game_over"}) {
        AudioClip* clip = Resources::Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_GT(clip->length(), 0.04f) << path;
        // The clip keeps the path exactly as it was asked for, including its upper and lower case.
        EXPECT_EQ(clip->resourcePath(), path);
    }
    Resources::UnloadUnused();
    AudioDevice::Close();
    Application::SetAssetsPath(previous);
}

TEST(GeneratedSounds, AFileInTheAssetsFolderTakesPrecedence) {
    fs::path root = fs::temp_directory_path() / ("outbreak-override-" + std::to_string(::getpid()));
    fs::create_directories(root / "Resources" / "Sounds");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // lookup. Four bytes are enough, as only its path is compared.
    std::ofstream(root / "Resources" / "Sounds" / "click.wav") << "RIFF";
    fs::path previous = Application::assetsPath();
    Application::SetAssetsPath(root);
    auto found = Resources::Locate("Sounds/click", {".wav", ".ogg"});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, fs::weakly_canonical(root / "Resources" / "Sounds" / "click.wav"));
    // The override folder has no swipe, so the search goes on to the generated folder: precedence
    // is settled file by file.
    auto generated = Resources::Locate("Sounds/swipe", {".wav", ".ogg"});
    ASSERT_TRUE(generated.has_value());
    EXPECT_EQ(*generated,
              fs::weakly_canonical(Application::generatedAssetsPath() / "Resources/Sounds/swipe.wav"));
    Application::SetAssetsPath(previous);
    fs::remove_all(root);
}

}  // namespace
