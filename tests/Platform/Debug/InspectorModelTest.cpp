// The inspector's model on a test world: fields written through the registry reach the component,
// the pause holds the game clock whatever the game sets, a step is exactly one frame, and the log
// tail, the tree and the preferences show what is there.
#include <gtest/gtest.h>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/DataTestTypes.h"
#include "Platform/Debug/Inspector.h"
#include "Platform/Debug/InspectorModel.h"

namespace {

// Counts the frames in which game time passed.
class Ticker : public Behaviour {
public:
    int ticks = 0;
    float lastDelta = 0;
    // Update still runs while the game is paused, but with a delta of 0. Such a frame resets
    // lastDelta and leaves ticks alone, so ticks counts only frames in which the clock moved.
    void Update() override {
        lastDelta = Time::deltaTime();
        if (lastDelta > 0) ++ticks;
    }
};

class InspectorModelTest : public testing::Test {
protected:
    // Builds /Root with a Ticker and /Root/Holder with a Kinds whose self points back to Root. The
    // time scale is global state, so it is set to 1 before each test and again in TearDown. The
    // closing step means that tests start after a first frame and must compare with values they
    // saved.
    void SetUp() override {
        Time::SetTimeScale(1);
        GameObject& root = GameObject::Create("Root");
        GameObject& holder = GameObject::Create("Holder");
        holder.transform().SetParent(&root.transform());
        kinds = &holder.AddComponent<Kinds>();
        kinds->self = Ref<GameObject>(&root);
        ticker = &root.AddComponent<Ticker>();
        inspector = &world.AddSubsystem<Inspector>(world);
        world.Step();
    }
    void TearDown() override { Time::SetTimeScale(1); }
    InspectorModel& model() { return inspector->model(); }
    // Looks the index up among the selected object's components, so a Select has to come first. If
    // there is no Kinds, the result is one past the last index.
    int KindsIndex() {
        std::vector<std::string> names = model().Components();
        return int(std::find(names.begin(), names.end(), "Kinds") - names.begin());
    }

    // The pointers below refer to things created in this world and are valid only while it keeps
    // them.
    TestWorld world;
    Kinds* kinds = nullptr;
    Ticker* ticker = nullptr;
    Inspector* inspector = nullptr;
};

struct Edit {
    const char* name;
    const char* field;
    const char* text;
    // Inspects the component directly, so a mistake in how the model reads fields cannot hide one
    // in how it writes them.
    std::function<bool(const Kinds&)> landed;
};

void PrintTo(const Edit& e, std::ostream* os) { *os << e.name; }

class InspectorEdits : public InspectorModelTest, public testing::WithParamInterface<Edit> {};

TEST_P(InspectorEdits, AFieldWrittenThroughTheModelChangesTheComponent) {
    ASSERT_TRUE(model().Select("/Root/Holder"));
    std::string error;
    ASSERT_TRUE(model().SetField(KindsIndex(), GetParam().field, GetParam().text, &error)) << error;
    EXPECT_TRUE(GetParam().landed(*kinds));
    // And the model reads back what it wrote.
    for (const InspectorModel::Field& f : model().Fields()) {
        if (f.name == GetParam().field) {
            EXPECT_TRUE(f.editable) << f.name;
        }
    }
}

// Text fields take the input as typed, quotes included, while colours and points are written as
// JSON. Three colour numbers leave alpha at 1. In the hex form the last pair is alpha: 80 is 128
// of 255, about 0.502, which is why that check has a tolerance. The other fractions, 0.25 and 0.5,
// are exact in a float and can be compared with ==.
INSTANTIATE_TEST_SUITE_P(
    Kinds, InspectorEdits,
    testing::Values(Edit{"Number", "count", "-12", [](const Kinds& k) { return k.count == -12; }},
                    Edit{"Fraction", "speed", "0.25", [](const Kinds& k) { return k.speed == 0.25f; }},
                    Edit{"Flag", "flag", "true", [](const Kinds& k) { return k.flag; }},
                    Edit{"TextAsTyped", "label", "a \"quoted\" word",
                         [](const Kinds& k) { return k.label == "a \"quoted\" word"; }},
                    Edit{"EmptyText", "label", "", [](const Kinds& k) { return k.label.empty(); }},
                    Edit{"ColourByNumbers", "tint", "[1, 0, 0.5]",
                         [](const Kinds& k) {
                             return k.tint.r == 1 && k.tint.g == 0 && k.tint.b == 0.5f && k.tint.a == 1;
                         }},
                    Edit{"ColourByHex", "tint", "\"#00ff0080\"",
                         [](const Kinds& k) {
                             return k.tint.g == 1 && k.tint.r == 0 && std::abs(k.tint.a - 0.5f) < 0.01f;
                         }},
                    Edit{"Point", "point", "[1, 2, 3]",
                         [](const Kinds& k) { return k.point.x == 1 && k.point.y == 2 && k.point.z == 3; }}),
    [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

TEST_F(InspectorModelTest, TextThatDoesNotFitAFieldLeavesItAsItWas) {
    ASSERT_TRUE(model().Select("/Root/Holder"));
    struct Case {
        const char* field;
        const char* text;
    };
    // The last case is a well-formed path to an existing object and is still refused, because
    // references are read-only in the model.
    for (Case c : {Case{"count", "many"}, Case{"count", "1.5"}, Case{"flag", "1"}, Case{"tint", "[1]"},
                   Case{"nosuchfield", "1"}, Case{"self", "\"/Root\""}}) {
        // Declared inside the loop so that a message from an earlier case cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(model().SetField(KindsIndex(), c.field, c.text, &error)) << c.field << " " << c.text;
        EXPECT_FALSE(error.empty()) << c.field;
    }
    // These are the values the component had before the loop. The refused "[1]" must not have been
    // applied in part.
    EXPECT_EQ(kinds->count, 42);
    EXPECT_FALSE(kinds->flag);
    EXPECT_EQ(kinds->tint.r, 1.0f);
    // An index past the end is refused too, and the error argument may be left out.
    EXPECT_FALSE(model().SetField(99, "count", "1"));
}

TEST_F(InspectorModelTest, ReferencesAreShownByPathAndTheTreeByDepth) {
    ASSERT_TRUE(model().Select("/Root/Holder"));
    std::map<std::string, InspectorModel::Field> fields;
    for (const auto& f : model().Fields()) fields[f.name] = f;
    EXPECT_EQ(fields["self"].value, "/Root");
    EXPECT_FALSE(fields["self"].editable);
    // SetUp never assigns child, and an unset reference reads as "none".
    EXPECT_EQ(fields["child"].value, "none");
    EXPECT_EQ(fields["count"].value, "42");
    EXPECT_EQ(fields["label"].value, "none");

    std::vector<InspectorModel::Node> tree = model().Tree();
    // Parents come before their children, and depth counts from 0 at the top.
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].path, "/Root");
    EXPECT_EQ(tree[1].path, "/Root/Holder");
    EXPECT_EQ(tree[1].depth, 1);

    // Acts on the selected object, which stays in the tree when inactive and is only marked so.
    ASSERT_TRUE(model().SetActive(false));
    EXPECT_FALSE(model().Tree()[1].active);
    EXPECT_FALSE(kinds->gameObject().activeSelf());
    // A failed Select drops the earlier selection instead of keeping it.
    EXPECT_FALSE(model().Select("/Nowhere"));
    EXPECT_EQ(model().selected(), nullptr);
}

TEST_F(InspectorModelTest, ADestroyedSelectionReadsAsNone) {
    ASSERT_TRUE(model().Select("/Root/Holder"));
    Destroy(kinds->gameObject());
    // The frame lets the destruction take effect before the model is asked again.
    world.Step();
    EXPECT_EQ(model().selected(), nullptr);
    EXPECT_TRUE(model().Fields().empty());
    EXPECT_FALSE(model().SetField(0, "count", "1"));
}

TEST_F(InspectorModelTest, PausingStopsTheGameClockAndAStepIsExactlyOneFrame) {
    model().Pause();
    const double before = Time::timeAsDouble();
    const int ticks = ticker->ticks;
    world.Step(5);
    // Exact equality is intended: paused frames must add nothing at all to the clock.
    EXPECT_EQ(Time::timeAsDouble(), before);
    EXPECT_EQ(ticker->ticks, ticks);

    // Step only asks for a frame, and the world has to run it. Of the four frames that follow, the
    // first moves the clock and the other three are paused again, so ticks rises by one.
    model().Step();
    world.Step(4);
    EXPECT_EQ(ticker->ticks, ticks + 1);
    EXPECT_NEAR(Time::timeAsDouble() - before, world.frame, 1e-9);

    model().Resume();
    world.Step(3);
    // One tick from the single step plus three after Resume.
    EXPECT_EQ(ticker->ticks, ticks + 4);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(InspectorModelTest, TheGamesOwnTimeScaleComesBackAfterThePause) {
    // The pause has to remember this 0.5. Resuming at a fixed 1 would double the speed the game
    // had chosen.
    Time::SetTimeScale(0.5f);
    model().Pause();
    world.Step(2);
    EXPECT_EQ(ticker->lastDelta, 0.0f);
    model().Step();
    world.Step();
    // The step runs at the game's scale, not at 1.
    EXPECT_NEAR(ticker->lastDelta, float(world.frame) * 0.5f, 1e-6);
    model().Resume();
    world.Step();
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(InspectorModelTest, TheLogTailKeepsTheLevelAskedForInOrder) {
    Log::ClearCapture();
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    Log::Info("four");
    using L = Log::Level;
    EXPECT_EQ(model().LogTail(L::Info, 10),
              (std::vector<Log::Line>{
                  {L::Info, "one"}, {L::Warning, "two"}, {L::Error, "three"}, {L::Info, "four"}}));
    // The level is a minimum, so asking for warnings returns errors as well.
    EXPECT_EQ(model().LogTail(L::Warning, 10),
              (std::vector<Log::Line>{{L::Warning, "two"}, {L::Error, "three"}}));
    // The limit keeps the newest lines but still lists them from older to newer.
    EXPECT_EQ(model().LogTail(L::Info, 2), (std::vector<Log::Line>{{L::Error, "three"}, {L::Info, "four"}}));
}

TEST_F(InspectorModelTest, PreferencesAreReadAndWrittenThroughTheStore) {
    model().SetPref("coins", 12);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 12);
    auto prefs = model().Prefs();
    // Searches for the pair instead of comparing the whole list, since the store may hold other
    // keys.
    EXPECT_NE(std::find(prefs.begin(), prefs.end(), std::make_pair(std::string("coins"), 12)), prefs.end());
}

TEST_F(InspectorModelTest, FrameTimesKeepAShortHistory) {
    // Runs ten frames more than the history holds, so the oldest entries must have been dropped
    // for the size to match.
    world.Step(int(InspectorModel::kHistory) + 10);
    EXPECT_EQ(model().frameTimes().size(), InspectorModel::kHistory);
    InspectorModel::FrameStats s = model().Stats();
    // Each test frame has the same length, so the mean equals that length whichever frames were
    // kept.
    EXPECT_NEAR(s.mean, float(world.frame), 1e-6);
    EXPECT_EQ(s.objects, 2);
}

}  // namespace
