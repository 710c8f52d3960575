/*
 * Checks the four shipped level scenes as plain JSON against what the day manager, the spawner,
 * the joystick, the buttons and the autoplay bot look up in them. The fixture reads the scene
 * named by the parameter anew for each test, and the tests follow reference paths from its root
 * objects. For questions of space, Collect turns the box colliders into world boxes, which are
 * then compared with the square the spawner draws from. A last test reads all four scenes together
 * to compare their layouts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "App/Autoplay.h"
#include "LevelData.h"

using nlohmann::json;
using namespace LevelData;

namespace {

// The spawner drops people at whole coordinates from -19 to 18 on both axes.
constexpr double kSpawnMin = -19, kSpawnMax = 18;

// An axis-aligned box in world units. The height is stored, but Contains looks only at the ground
// plan.
struct Box {
    double minX, maxX, minY, maxY, minZ, maxZ;
    // The comparisons are strict, so a point exactly on the edge is outside. A margin grows the
    // box on all four sides: with minX 5 and margin 0.6, x = 4.5 counts as inside and 4.3 does
    // not.
    bool Contains(double x, double z, double margin = 0) const {
        return x > minX - margin && x < maxX + margin && z > minZ - margin && z < maxZ + margin;
    }
};

// World boxes of the solid colliders that are navigation obstacles, of the navigation's walkable
// floor, and of the plain ground the feet stand on.
struct Geometry {
    // Entry i here belongs to entry i of obstacleNames. Both are filled together, so failure
    // messages can name the obstacle.
    std::vector<Box> obstacles;
    std::vector<Box> walkable;
    std::vector<Box> solid;  // every non-trigger box collider
    std::vector<std::string> obstacleNames;
};

// Sorts every box collider of the tree. A non-trigger box goes into solid, whether or not it takes
// part in navigation. A box on an object with NavMeshStatic also goes into walkable or obstacles,
// depending on the area.
Geometry Collect(const json& roots) {
    Geometry g;
    for (const Placed& p : All(roots)) {
        const json* nav = Comp(*p.obj, "NavMeshStatic");
        // An object may carry several box colliders. Comp is asked for number 0, 1 and so on until
        // it returns nullptr, which ends the loop.
        for (int n = 0; const json* box = Comp(*p.obj, "BoxCollider", n); ++n) {
            double sx = (*box)["size"][0], sy = (*box)["size"][1], sz = (*box)["size"][2];
            double cx = (*box)["center"][0], cy = (*box)["center"][1], cz = (*box)["center"][2];
            // The collider's centre is turned about the object's vertical axis, then the half
            // sizes are spread over both axes to get the enclosing upright box. At yaw 90 a size
            // of 4 by 2 in x and z gives hx = 1 and hz = 2, and a centre of (1, 0) lands at z - 1.
            double a = p.yaw * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
            double wx = p.x + cx * c + cz * s, wz = p.z - cx * s + cz * c;
            double hx = std::abs(c) * sx / 2 + std::abs(s) * sz / 2,
                   hz = std::abs(s) * sx / 2 + std::abs(c) * sz / 2;
            Box b{wx - hx, wx + hx, p.y + cy - sy / 2, p.y + cy + sy / 2, wz - hz, wz + hz};
            if (!box->value("isTrigger", false)) g.solid.push_back(b);
            if (!nav) continue;
            // An object that names no area counts as walkable; any other area makes it an
            // obstacle.
            if (nav->value("area", "Walkable") == "Walkable")
                g.walkable.push_back(b);
            else {
                g.obstacles.push_back(b);
                g.obstacleNames.push_back(p.obj->value("name", ""));
            }
        }
    }
    return g;
}

// Compares ground plans only. Boxes must share more than the slack on both axes, so a floor that
// ends at x = 5 where a wall begins does not overlap it.
bool Overlap(const Box& a, const Box& b, double slack = 0.01) {
    return a.minX < b.maxX - slack && b.minX < a.maxX - slack && a.minZ < b.maxZ - slack &&
           b.minZ < a.maxZ - slack;
}

// Ground distance from a point to the box, 0 inside it. For a box reaching to x = 2 and z = 1, the
// point (5, 5) is 3 and 4 away on the axes, so the result is 5.
double DistanceToBox(const Box& b, double x, double z) {
    double dx = std::max({b.minX - x, 0.0, x - b.maxX}), dz = std::max({b.minZ - z, 0.0, z - b.maxZ});
    return std::sqrt(dx * dx + dz * dz);
}

// Reading a JSON value that is not a string as one would throw, so the type is tested first. A
// null reference is then reported by the calling test instead of ending it with an exception.
std::string Ref(const json& v) { return v.is_string() ? v.get<std::string>() : ""; }

class LevelScene : public testing::TestWithParam<std::string> {
protected:
    // The roots are a copy held by the fixture. Pointers and references that Find, Comp and
    // Manager hand out point into it and stay valid until the test ends.
    void SetUp() override {
        scene = Read("Scenes/" + GetParam() + ".json");
        roots = scene["objects"];
    }
    const json& Manager() {
        const json* gm = Find(roots, "/GameManage");
        EXPECT_NE(gm, nullptr);
        return *Comp(*gm, "gameManage");
    }
    json scene, roots;
};

TEST_P(LevelScene, TheDayManagerIsTaggedAndEveryReferenceLandsOnAnObject) {
    const json* host = Find(roots, "/GameManage");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->value("tag", ""), "GameManage");
    ASSERT_NE(Comp(*host, "soundResources"), nullptr) << "the day manager plays its sound through it";
    const json& gm = Manager();
    for (const char* field : {"gameOverUI", "hpSlider", "hpText", "coinText", "gameWinUI", "dayText",
                              "dayText_over", "gethitUI", "createS"}) {
        // Adds the field name to every failure in this round of the loop, as the checks themselves
        // read alike for all fields.
        SCOPED_TRACE(field);
        // Looking up a missing key in a const json is not allowed, so its presence is asserted
        // before the next check reads it.
        ASSERT_TRUE(gm.contains(field));
        EXPECT_NE(Find(roots, Ref(gm[field])), nullptr) << Ref(gm[field]);
    }
    EXPECT_GT(gm["atkCount"].get<int>(), 0);
    EXPECT_GT(gm["coinGL"].get<double>(), 0);
    // the win and game-over panels start hidden: the win panel's active flag guards the win sequence
    for (const char* field : {"gameWinUI", "gameOverUI", "gethitUI"})
        EXPECT_FALSE(Find(roots, Ref(gm[field]))->value("active", true)) << field;
    EXPECT_EQ(Comp(*Find(roots, Ref(gm["hpSlider"])), "Slider") != nullptr, true);
    EXPECT_NE(Comp(*Find(roots, Ref(gm["hpText"])), "Text"), nullptr);
    EXPECT_NE(Comp(*Find(roots, Ref(gm["dayText_over"])), "Text"), nullptr);
}

TEST_P(LevelScene, StartPointsAreSeveralFreeSpotsOnTheGround) {
    const json& points = Manager()["playerPoint"];
    ASSERT_GE(points.size(), 3u);
    Geometry g = Collect(roots);
    for (const auto& p : points) {
        SCOPED_TRACE(Ref(p));
        const json* obj = Find(roots, Ref(p));
        ASSERT_NE(obj, nullptr);
        double x = (*obj)["position"][0], z = (*obj)["position"][2];
        EXPECT_GE(x, kSpawnMin);
        EXPECT_LE(x, kSpawnMax);
        EXPECT_GE(z, kSpawnMin);
        EXPECT_LE(z, kSpawnMax);
        // The margin keeps room for the player's body: a start point closer than 0.6 to an
        // obstacle fails just like one inside it.
        for (size_t i = 0; i < g.obstacles.size(); ++i)
            EXPECT_FALSE(g.obstacles[i].Contains(x, z, 0.6)) << "inside " << g.obstacleNames[i];
    }
}

TEST_P(LevelScene, WalkableGroundCoversTheSpawnSquareAndWallsCloseIt) {
    Geometry g = Collect(roots);
    // One box alone has to reach from -20 to 19 on both axes, one unit beyond the square on each
    // side. Several smaller boxes that cover it together do not count.
    bool floor = false;
    for (const Box& b : g.solid)
        floor |= b.minX <= kSpawnMin - 1 && b.maxX >= kSpawnMax + 1 && b.minZ <= kSpawnMin - 1 &&
                 b.maxZ >= kSpawnMax + 1 && std::abs(b.maxY) < 0.05;
    EXPECT_TRUE(floor) << "one solid box with its top at height 0 under the whole square";

    // every spot the spawner may draw is walkable floor, or inside an obstacle close enough to floor
    // for the agent to be placed beside it; no walkable floor lies under an obstacle (floor that a
    // building encloses would hold people nobody can reach)
    ASSERT_FALSE(g.walkable.empty());
    // Every floor box is held against every obstacle, so floor has to be cut out around buildings
    // rather than run beneath them.
    for (const Box& w : g.walkable) {
        EXPECT_NEAR(w.maxY, 0, 0.01);
        for (size_t i = 0; i < g.obstacles.size(); ++i)
            EXPECT_FALSE(Overlap(w, g.obstacles[i])) << "walkable floor under " << g.obstacleNames[i];
    }
    for (int x = int(kSpawnMin); x <= int(kSpawnMax); ++x)
        for (int z = int(kSpawnMin); z <= int(kSpawnMax); ++z) {
            // Starts far above any real distance and shrinks to that of the closest floor box, 0
            // for a spot on the floor. The limit of 2.7 leaves 0.3 of the 3 units for the strip
            // the mesh keeps free along walls.
            double nearest = 1e9;
            for (const Box& w : g.walkable) nearest = std::min(nearest, DistanceToBox(w, x, z));
            // an agent is placed on floor up to 3 units away, and the mesh keeps its radius from walls
            EXPECT_LE(nearest, 2.7) << "spawn spot " << x << "," << z << " is far from any walkable floor";
        }

    // a wall on each side, out of the spawn square, across the whole edge and higher than a shot
    auto closes = [&](auto&& sideTest) {
        // A single obstacle has to meet the whole side test and reach a height of 2. A side made
        // of two half walls is not accepted.
        for (const Box& b : g.obstacles)
            if (sideTest(b) && b.maxY >= 2.0) return true;
        return false;
    };
    // The low x side. The wall's inner face must lie above -21 and at most at -19, and the wall
    // must run from z = -20 to 19, so that it also covers the corners. A wall from x = -20.5 to
    // -19.5 passes.
    EXPECT_TRUE(closes([](const Box& b) {
        return b.minX < kSpawnMin && b.maxX <= kSpawnMin && b.maxX > kSpawnMin - 2 &&
               b.minZ <= kSpawnMin - 1 && b.maxZ >= kSpawnMax + 1;
    }));
    // The high x side: here the inner face is minX, which must lie from 18 up to, but not
    // including, 20.
    EXPECT_TRUE(closes([](const Box& b) {
        return b.minX >= kSpawnMax && b.minX < kSpawnMax + 2 && b.minZ <= kSpawnMin - 1 &&
               b.maxZ >= kSpawnMax + 1;
    }));
    // The low z side, with the roles of x and z exchanged: the wall now runs along x.
    EXPECT_TRUE(closes([](const Box& b) {
        return b.maxZ <= kSpawnMin && b.maxZ > kSpawnMin - 2 && b.minX <= kSpawnMin - 1 &&
               b.maxX >= kSpawnMax + 1;
    }));
    // The high z side, closing the square together with the three above.
    EXPECT_TRUE(closes([](const Box& b) {
        return b.minZ >= kSpawnMax && b.minZ < kSpawnMax + 2 && b.minX <= kSpawnMin - 1 &&
               b.maxX >= kSpawnMax + 1;
    }));
}

TEST_P(LevelScene, BuildingsLeaveMostOfTheSquareOpen) {
    // people dropped on a roof stand too high and are not counted; keep that rare
    Geometry g = Collect(roots);
    int open = 0, total = 0;
    // Visits the same whole coordinates the spawner draws from: 38 on each axis, 1444 in all. More
    // than 75 percent means at least 1084 of them must be open.
    for (int x = int(kSpawnMin); x <= int(kSpawnMax); ++x)
        for (int z = int(kSpawnMin); z <= int(kSpawnMax); ++z) {
            ++total;
            bool blocked = false;
            // Collected with "or", so a spot under two overlapping obstacles is still counted once
            // as blocked.
            for (const Box& b : g.obstacles) blocked |= b.Contains(x, z);
            open += blocked ? 0 : 1;
        }
    EXPECT_GT(double(open) / total, 0.75) << open << " of " << total << " spawn spots are open";
    EXPECT_GE(g.obstacles.size(), 20u) << "a city has things in it";
}

TEST_P(LevelScene, PopulationRisesDayByDayWithPoliceFromTheSecondOrThirdDay) {
    const json* spawner = Find(roots, "/Spawner");
    ASSERT_NE(spawner, nullptr);
    const json& create = *Comp(*spawner, "create");
    // Both tables are indexed by the day itself, so entry 1 belongs to the first day.
    std::vector<int> people = create["peopleCount"], police = create["policeCount"];
    ASSERT_GE(people.size(), 11u) << "ten days and the unused entry 0";
    // The loop below reads police at every index of people, so the police table must be at least
    // as long.
    ASSERT_GE(police.size(), people.size());
    EXPECT_EQ(police[1], 0) << "the first day has no police";
    EXPECT_GT(police[2] + police[3], 0) << "police come by the third day";
    EXPECT_GT(people[1], 0);
    // Begins at 2 so that the first comparison is with day 1 and entry 0 stays out of it.
    for (size_t d = 2; d < people.size(); ++d) {
        EXPECT_GE(people[d], people[d - 1]) << "day " << d;
        EXPECT_GE(police[d], police[d - 1]) << "day " << d;
        // Either group may stay level from one day to the next, but not both: 3 and 0 followed by
        // 3 and 1 passes, 3 and 1 twice in a row fails.
        EXPECT_GT(people[d] + police[d], people[d - 1] + police[d - 1]) << "day " << d;
    }
    ASSERT_GE(create["people"].size(), 4u);
    for (const auto& t : create["people"]) {
        std::string path = Ref(t);
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the path begins with "@", the mark of a template reference.
        ASSERT_EQ(path.rfind("@", 0), 0u) << path;
        // The mark is dropped and the extension added: "@Prefabs/Infection/people_office" is read
        // from "Prefabs/Infection/people_office.json".
        json civilian = Read(path.substr(1) + ".json");
        EXPECT_EQ(civilian.value("tag", ""), "people") << path;
        EXPECT_NE(Comp(civilian, "people"), nullptr) << path;
    }
}

TEST_P(LevelScene, ThePlayersZombieCarriesWhatTheDayManagerLooksUp) {
    const json* player = Find(roots, "/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->value("tag", ""), "Player");
    ASSERT_NE(Find((*player)["children"], "Characters/Body"), nullptr);
    EXPECT_NE(Comp(*Find((*player)["children"], "Characters/Body"), "SkinnedMeshRenderer"), nullptr);
    EXPECT_NE(Comp(*Find((*player)["children"], "Characters"), "Animator"), nullptr);
    const json* arrow = Find((*player)["children"], "jiantou");
    ASSERT_NE(arrow, nullptr);
    // An object without an "active" entry counts as shown, so the scene must say false in so many
    // words.
    EXPECT_FALSE(arrow->value("active", true)) << "the arrow shows while the stick is touched";
    EXPECT_NE(Comp(*player, "playerControl"), nullptr);
    // its first collider is the bite trigger (the character controller is a collider too)
    const json& comps = (*player)["components"];
    // Keeps the order of the component list, because what matters is which collider is found
    // first. The controller has no "Collider" in its type name and is therefore named separately.
    std::vector<std::string> colliders;
    for (const auto& c : comps) {
        std::string t = c["type"];
        if (t.find("Collider") != std::string::npos || t == "CharacterController") colliders.push_back(t);
    }
    ASSERT_GE(colliders.size(), 2u);
    EXPECT_NE(colliders[0], "CharacterController");
    // Comp returns the first component of a type. As colliders[0] is the first collider of all,
    // this is that same component and not a later one of its kind.
    EXPECT_TRUE((*Comp(*player, colliders[0]))["isTrigger"].get<bool>());
    EXPECT_NE(Comp(*player, "CharacterController"), nullptr);
}

TEST_P(LevelScene, TheJoystickDrivesTheDayManagersHandlers) {
    const json* stick = nullptr;
    // The joystick is searched by tag through the whole tree, so it may sit anywhere in it. If
    // several objects carry the tag, the last one visited is checked.
    for (const Placed& p : All(roots))
        if (p.obj->value("tag", "") == "Joystick") stick = p.obj;
    ASSERT_NE(stick, nullptr);
    const json* vj = Comp(*stick, "VirtualJoystick");
    ASSERT_NE(vj, nullptr);
    const std::pair<const char*, const char*> wiring[] = {{"onMoveStart", "run"},
                                                          {"onMoveEnd", "stand"},
                                                          {"onTouchStart", "jiantouShow"},
                                                          {"onTouchRelease", "jiantouUnShow"}};
    for (auto [event, method] : wiring) {
        SCOPED_TRACE(event);
        // Exactly one handler per event: an additional one fails too, and the count makes reading
        // entry 0 valid.
        ASSERT_EQ((*vj)[event].size(), 1u);
        const json& b = (*vj)[event][0];
        EXPECT_EQ(b["target"], "/GameManage");
        EXPECT_EQ(b["component"], "gameManage");
        EXPECT_EQ(b["method"], method);
    }
}

// A button's path in the scene and the calls a click must make.
struct Press {
    std::string button;
    std::vector<std::string> methods;  // component.method, in order
};

// Lists a button's click bindings as "component.method" in file order, for example
// "PlaySound.Play".
std::vector<std::string> Calls(const json& button) {
    std::vector<std::string> out;
    for (const auto& b : (*Comp(button, "Button"))["onClick"])
        out.push_back(b["component"].get<std::string>() + "." + b["method"].get<std::string>());
    return out;
}

TEST_P(LevelScene, PanelButtonsCallTheDayManager) {
    const Press presses[] = {
        {"/Canvas/HUD/btnPause", {"PlaySound.Play", "gameManage.btnPause", "ObjectSwitch.Show"}},
        {"/Canvas/PausePanel/Card/btnResume",
         {"PlaySound.Play", "gameManage.btnResume", "ObjectSwitch.Hide"}},
        {"/Canvas/PausePanel/Card/btnRestart", {"PlaySound.Play", "gameManage.btnRestart"}},
        {"/Canvas/PausePanel/Card/btnMenu", {"PlaySound.Play", "gameManage.btnMain"}},
        {"/Canvas/GameOver/Card/btnRestart", {"PlaySound.Play", "gameManage.btnRestart"}},
        {"/Canvas/GameOver/Card/btnMenu", {"PlaySound.Play", "gameManage.btnMain"}},
        // the same way as the win's own wait, advert request included
        {"/Canvas/DayWon/Card/btnNext", {"PlaySound.Play", "gameManage.btnNext"}},
        {"/Canvas/Tip/btnClose", {"PlaySound.Play", "ObjectSwitch.Hide"}},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        const json* b = Find(roots, p.button);
        ASSERT_NE(b, nullptr);
        // The whole lists are compared, so a missing, additional or reordered call fails.
        EXPECT_EQ(Calls(*b), p.methods);
        // The names alone do not show that a call can arrive, so each binding's target must also
        // exist and carry the component it names.
        for (const auto& binding : (*Comp(*b, "Button"))["onClick"]) {
            const json* target = Find(roots, Ref(binding["target"]));
            ASSERT_NE(target, nullptr) << binding["target"];
            EXPECT_NE(Comp(*target, binding["component"]), nullptr) << binding["component"];
        }
    }
}

TEST_P(LevelScene, TheBotFindsEveryPanelAndItsButton) {
    // The paths come from the bot's own table, so renaming or moving a panel in a scene fails here
    // until the table follows.
    for (const auto& p : Autoplay::kLevelPanels) {
        EXPECT_NE(Find(roots, p.panel), nullptr) << p.panel;
        const json* b = Find(roots, p.button);
        ASSERT_NE(b, nullptr) << p.button;
        EXPECT_NE(Comp(*b, "Button"), nullptr) << p.button;
    }
}

TEST_P(LevelScene, TheHitFlashHidesItselfAndTheDevKeysAreDevOnly) {
    const json* flash = Find(roots, Ref(Manager()["gethitUI"]));
    const json* fade = Comp(*flash, "ExistTime");
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE((*fade)["IsDestroy"].get<bool>()) << "hidden, not destroyed: every hit shows it again";
    EXPECT_LT((*fade)["Time"].get<double>(), 1.0);
    for (const Placed& p : All(roots)) {
        if (!Comp(*p.obj, "addMoneyInput")) continue;
        // A missing flag reads as false, so every object with these keys has to state devOnly
        // itself. A scene without such an object passes.
        EXPECT_TRUE(p.obj->value("devOnly", false)) << "Delete wipes every save";
    }
}

TEST_P(LevelScene, TheDayEndsInAFadeInsideItsTwoSecondsAndTheCameraHelpersRunAfterTheFollow) {
    const json* fade = Find(roots, "/Canvas/DayWon/Fade");
    ASSERT_NE(fade, nullptr);
    const json* tween = Comp(*fade, "UITween");
    ASSERT_NE(tween, nullptr);
    // The fade ends after its delay plus its duration: 0.5 and 1.5 just fit, 1 and 1.5 do not.
    EXPECT_LE(tween->value("Delay", 0.0) + tween->value("Duration", 0.0), 2.0)
        << "dark before the next day loads";
    EXPECT_EQ(tween->value("To", 0.0), 1.0);
    const json& canvas = *Find(roots, "/Canvas");
    // The fade must be the last child of the canvas, so a panel added later belongs before it.
    EXPECT_EQ(canvas["children"].back().value("name", ""), "FadeIn") << "the new day opens over everything";
    EXPECT_TRUE(Comp(*Find(roots, "/Canvas/FadeIn"), "UITween")->value("HideAtEnd", false));

    // The helpers move or fade after the follow step has placed the camera: later on the same object.
    const json& camera = *Find(roots, "/Main Camera");
    std::vector<std::string> order;
    for (const auto& c : camera["components"]) order.push_back(c.value("type", ""));
    // Gives the index of a component type in the camera's list, or the length of the list when the
    // type is absent.
    const auto at = [&](const char* type) {
        return std::find(order.begin(), order.end(), type) - order.begin();
    };
    EXPECT_LT(at("GameCamera"), at("CameraBounds"));
    EXPECT_LT(at("GameCamera"), at("CameraSeeThrough"));
    // An absent type would give the list's length, so this shows that CameraSeeThrough is present.
    // Together with the check above, GameCamera is present too.
    ASSERT_LT(at("CameraSeeThrough"), long(order.size()));
    const json* bed = Comp(camera, "AudioSource");
    ASSERT_NE(bed, nullptr);
    EXPECT_TRUE(bed->value("loop", false));
    // Only the beginning of the clip name is fixed, so each city may have its own ambience.
    EXPECT_EQ(bed->value("clip", "").rfind("sounds/ambience_", 0), 0u);

    // The panels sound as they show.
    for (const char* panel : {"/Canvas/DayWon", "/Canvas/GameOver"}) {
        const json* sound = Comp(*Find(roots, panel), "AudioSource");
        ASSERT_NE(sound, nullptr) << panel;
        EXPECT_TRUE(sound->value("playOnAwake", false)) << panel;
    }
}

TEST(LevelScenes, EachCityHasItsOwnLayout) {
    std::set<std::string> signatures;
    for (int i = 0; i < 4; ++i) {
        // The objects are copied out of the value Read returns, which is gone at the end of this
        // statement.
        json roots = Read("Scenes/game" + std::to_string(i) + ".json")["objects"];
        std::string sig;
        // The signature is the names of the level's children in order. The semicolon keeps "a",
        // "bc" apart from "ab", "c". Positions are not part of it, so cities that differ only in
        // where things stand would count as the same.
        for (const auto& o : Find(roots, "/Level")->at("children")) sig += o.value("name", "") + ";";
        signatures.insert(sig);
    }
    EXPECT_EQ(signatures.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScene, testing::Values("game0", "game1", "game2", "game3"),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
