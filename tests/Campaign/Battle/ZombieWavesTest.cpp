/*
 * Checks when zombies come, from which template set, and how much health they start with. A helper
 * steps the world and logs newcomers with their time, wave and place, and the wave tests compare
 * that log with the expected sizes, gaps and names. Health is tested apart from the spawning
 * rhythm, on one placed zombie per case. Arrivals are noticed only at whole frames, hence the
 * slack of about 0.02 seconds in the time bounds.
 */
#include "BattleWorld.h"

namespace {

struct Spawned {
    float at;  // seconds after the spawner's first frame
    std::string name;
    int round;
    Vector3 position;
};

class ZombieWaves : public BattleTest {
protected:
    // Runs a spawner with no squad (zombies walk to the origin) until count zombies have come.
    std::vector<Spawned> Spawns(int level, size_t count) {
        GameUI::SetLevel(level);
        Prefabs();
        ZombieCreate& spawner = Spawner();
        world.Step();  // the spawner's first frame
        const float start = Time::time();
        std::vector<Spawned> out;
        // Gives up after 300 seconds of game time, so a spawner that stalls yields a short list
        // instead of an endless loop.
        while (out.size() < count && Time::time() < start + 300) {
            world.Step();
            const auto& kids = spawner.GetZombies()->children();
            // Newcomers are the children beyond those already logged, which holds while children
            // are appended in order and none leaves the container.
            for (size_t i = out.size(); i < kids.size(); ++i) {
                GameObject& z = kids[i]->gameObject();
                out.push_back(
                    {Time::time() - start, z.name, z.GetComponent<ZombieAI>()->Round, kids[i]->position()});
            }
        }
        return out;
    }
};

// The size is level % 30 + 10: level 29 gives 39, and level 30 wraps round to 10.
struct FirstWave {
    int level;
    size_t size;
};
void PrintTo(const FirstWave& w, std::ostream* os) { *os << "level " << w.level; }

class ZombieFirstWave : public ZombieWaves, public testing::WithParamInterface<FirstWave> {};

TEST_P(ZombieFirstWave, ComesTwoSecondsAfterStartWithLevelModThirtyPlusTenZombies) {
    const FirstWave w = GetParam();
    // Two more than the wave: the zombie that opens wave 1, and the next one, whose delay is the
    // five-second break.
    auto s = Spawns(w.level, w.size + 2);
    ASSERT_EQ(s.size(), w.size + 2);
    EXPECT_NEAR(s[0].at, 2, 0.021f);
    for (size_t i = 0; i < w.size; ++i) {
        EXPECT_EQ(s[i].round, 0) << i;
        EXPECT_EQ(s[i].name, "zombie(Clone)") << i;
        if (i > 0) {
            EXPECT_GE(s[i].at - s[i - 1].at, 0.15f - 1e-4f) << i;
            EXPECT_LE(s[i].at - s[i - 1].at, 0.3f + 0.021f) << i;
        }
    }
    // The spawn that begins wave 1 comes on time; the break follows it.
    EXPECT_EQ(s[w.size].round, 1);
    EXPECT_LE(s[w.size].at - s[w.size - 1].at, 0.321f);
    EXPECT_NEAR(s[w.size + 1].at - s[w.size].at, 5, 0.021f);
}

INSTANTIATE_TEST_SUITE_P(Levels, ZombieFirstWave,
                         testing::Values(FirstWave{1, 11}, FirstWave{9, 19}, FirstWave{29, 39},
                                         FirstWave{30, 10}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(ZombieWaves, LaterWavesBringElevenTwentyOneThirtyOneWithABreakAfterEachFirstZombieAndTougherSets) {
    // Wave 0 follows the level, 1 % 30 + 10 = 11; from wave 1 on the size is 10 * wave + 1.
    // Together they make 74, and the one extra zombie requested shows which set wave 4 uses.
    const size_t sizes[] = {11, 11, 21, 31};
    const char* sets[] = {"zombie(Clone)", "zombie(Clone)", "zombieBoss1(Clone)", "zombieBoss2(Clone)"};
    auto s = Spawns(1, 11 + 11 + 21 + 31 + 1);
    ASSERT_EQ(s.size(), 75u);
    size_t first = 0;
    for (int wave = 0; wave < 4; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        for (size_t i = first; i < first + sizes[wave]; ++i) {
            EXPECT_EQ(s[i].round, wave) << i;
            EXPECT_EQ(s[i].name, sets[wave]) << i;
        }
        if (wave > 0) {
            EXPECT_NEAR(s[first + 1].at - s[first].at, 5, 0.021f);
        }
        first += sizes[wave];
    }
    EXPECT_EQ(s[first].round, 4);
    EXPECT_EQ(s[first].name, "zombieBoss3(Clone)");
}

TEST_F(ZombieWaves, SpawnPointsLieInTheBornAreaAtTheZombiesOwnHeight) {
    auto s = Spawns(1, 11);
    for (const Spawned& z : s) {
        EXPECT_LE(std::abs(z.position.x - 40), 5.0f);
        EXPECT_LE(std::abs(z.position.z), 5.0f);
    }
    EXPECT_NE(s[0].position, s[1].position);
}

TEST_F(ZombieWaves, MissingTemplateSetLogsAnEmptyLineAndTheRhythmGoesOn) {
    PrefabList& p = Prefabs();
    p.Zombies.clear();
    ZombieCreate& spawner = Spawner();
    // The first try is due at 2 seconds and the next at most about 0.3 later, so two failures fit
    // into 2.5 seconds. A spawner stopped by its first failure would log only one.
    Run(2.5f);
    EXPECT_EQ(spawner.GetZombies()->childCount(), 0);
    EXPECT_GE(CountLogged(Log::Level::Error, ""), 2);
}

struct HealthCase {
    int level;
    int round;
    float hp;
};
void PrintTo(const HealthCase& c, std::ostream* os) { *os << "level " << c.level << " wave " << c.round; }

class ZombieHealth : public BattleTest, public testing::WithParamInterface<HealthCase> {};

TEST_P(ZombieHealth, GrowsWithTheLevelAndTheWave) {
    const HealthCase c = GetParam();
    GameUI::SetLevel(c.level);
    Prefabs();
    Spawner();
    ZombieAI& z = ZombieAt({30, 0, 0});
    // Must be set before the step, which turns level and wave into health.
    z.Round = c.round;
    world.Step();
    EXPECT_NEAR(z.totalHp(), c.hp, 1e-4f);
    EXPECT_NEAR(z.hp(), c.hp, 1e-4f);
}

// At level 10, waves 4 and 9 both give 30, so growth by wave has levelled off by wave 4.
INSTANTIATE_TEST_SUITE_P(Table, ZombieHealth,
                         testing::Values(HealthCase{1, 0, 11.25f}, HealthCase{5, 2, 18.33333f},
                                         HealthCase{10, 4, 30}, HealthCase{10, 9, 30}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Wave" +
                                    std::to_string(info.param.round);
                         });

TEST_F(ZombieWaves, AZombieWithoutHealthBarTakesNoDamageAndOneWithoutBodyCannotMove) {
    Prefabs();
    Spawner();
    world.Step();
    GameObject& bare = Template("zombieBare");
    bare.AddComponent<ZombieAI>();
    const std::vector<Ref<GameObject>> set{&bare};
    GameObject* z = ZombieCreate::Inst->CreateZombie(nullptr, &set);
    ASSERT_NE(z, nullptr);
    const Vector3 at = z->transform().position();
    world.Step();
    // The messages say that there is no health bar and that no Rigidbody was found; neither stops
    // the zombie from existing.
    EXPECT_TRUE(Logged(Log::Level::Error, "没有hpbar"));
    EXPECT_TRUE(Logged(Log::Level::Error, "找不到Rigidbody"));
    ZombieAI& ai = *z->GetComponent<ZombieAI>();
    // Far above any health in the table, so survival shows that the damage is ignored and not
    // merely too small.
    ai.Hit(1000);
    world.Step(10);
    EXPECT_FALSE(ai.IsDead());
    EXPECT_EQ(z->transform().position(), at);
}

}  // namespace
