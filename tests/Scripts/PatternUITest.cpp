/*
 * Tests that PatternUI keeps its static Index within the card list and shows the card at that
 * index. Carousel builds a world with n cards and two arrow buttons; Press clicks one arrow and
 * runs a frame, after which Index and the string from Shown are compared with expected values.
 * Index is shared by all carousels in the process, so a test sets it first or leaves it alone to
 * see it carried over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/UI/Button.h"
#include "Scripts/PatternUI.h"

namespace {

// A carousel of n cards with its two arrows, started.
struct Carousel {
    explicit Carousel(int cards) {
        // Index outlives the world, so without this reset a carousel would start where the
        // previous one stopped.
        PatternUI::Index = 0;
        GameObject& root = GameObject::Create("Pattern");
        left = &GameObject::Create("btnLeft", &root.transform()).AddComponent<Button>();
        right = &GameObject::Create("btnRight", &root.transform()).AddComponent<Button>();
        ui = &root.AddComponent<PatternUI>();
        ui->BtnLeft = left;
        ui->BtnRight = right;
        for (int i = 0; i < cards; ++i)
            ui->List.emplace_back(&GameObject::Create("card" + std::to_string(i), &root.transform()));
        world.Step();
    }
    // Which cards show, as a string of 0 and 1.
    std::string Shown() const {
        std::string s;
        for (const auto& c : ui->List) s += c->activeSelf() ? '1' : '0';
        return s;
    }
    void Press(char arrow) {
        (arrow == 'L' ? left : right)->onClick.Invoke();
        world.Step();
    }

    // Initialised before the constructor's body runs, which needs a world to create its objects
    // in.
    TestWorld world;
    PatternUI* ui = nullptr;
    Button* left = nullptr;
    Button* right = nullptr;
};

struct CarouselCase {
    const char* name;
    int cards;
    const char* presses;  // L and R, one frame after each
    int index;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup and describes a failing case with it.
void PrintTo(const CarouselCase& c, std::ostream* os) {
    *os << c.cards << " cards, presses \"" << c.presses << "\"";
}

class CarouselPresses : public testing::TestWithParam<CarouselCase> {};

TEST_P(CarouselPresses, ClampAndShowOneCard) {
    const CarouselCase& c = GetParam();
    Carousel carousel(c.cards);
    for (const char* p = c.presses; *p; ++p) carousel.Press(*p);
    EXPECT_EQ(PatternUI::Index, c.index);
    EXPECT_EQ(carousel.Shown(), c.shown);
}

// With 3 cards RRRRRL ends at 1: the index is held at 2 from the second R on, so a single L
// already moves the picture. With no cards the upper limit, count minus one, gives -1 and outranks
// the lower limit of 0.
INSTANTIATE_TEST_SUITE_P(
    Menu, CarouselPresses,
    testing::Values(CarouselCase{"StartsOnTheFirstCard", 3, "", 0, "100"},
                    CarouselCase{"LeftOnTheFirstCardStays", 3, "L", 0, "100"},
                    CarouselCase{"RightSteps", 3, "R", 1, "010"},
                    CarouselCase{"RightPastTheLastStays", 3, "RRRRR", 2, "001"},
                    CarouselCase{"OneLeftFromTheClampedEndShowsTheMiddle", 3, "RRRRRL", 1, "010"},
                    CarouselCase{"OneCard", 1, "RLR", 0, "1"},
                    CarouselCase{"NoCardsLeavesMinusOne", 0, "RL", -1, ""}),
    [](const testing::TestParamInfo<CarouselCase>& info) { return std::string(info.param.name); });

TEST(PatternUI, IndexOutOfRangeIsClampedOnTheNextFrame) {
    Carousel carousel(3);
    PatternUI::Index = 7;  // left over from a longer carousel of another scene
    carousel.world.Step();
    EXPECT_EQ(PatternUI::Index, 2);
    PatternUI::Index = -4;
    carousel.world.Step();
    EXPECT_EQ(PatternUI::Index, 0);
    EXPECT_EQ(carousel.Shown(), "100");
}

// Carousel's constructor would put Index back to 0, so the second one is built by hand. The inner
// block ends the first world before the second begins.
TEST(PatternUI, PositionSurvivesANewCarousel) {
    {
        Carousel first(3);
        first.Press('R');
        first.Press('R');
    }
    TestWorld world;
    GameObject& root = GameObject::Create("Pattern");
    auto& ui = root.AddComponent<PatternUI>();
    for (int i = 0; i < 3; ++i) ui.List.emplace_back(&GameObject::Create("card", &root.transform()));
    world.Step();
    EXPECT_EQ(PatternUI::Index, 2);
    EXPECT_TRUE(ui.List[2]->activeSelf());
    EXPECT_FALSE(ui.List[0]->activeSelf());
}

TEST(PatternUI, MissingArrowsAndDestroyedCardsAreHarmless) {
    PatternUI::Index = 1;
    TestWorld world;
    GameObject& root = GameObject::Create("Pattern");
    auto& ui = root.AddComponent<PatternUI>();
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    ui.List = {Ref<GameObject>(&a), Ref<GameObject>(&b)};
    world.Step();
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "PatternUI: BtnLeft not set"));
    // The destroyed card's entry must still count: Index holds at 1, and a stays hidden instead of
    // taking over.
    Destroy(b);
    world.Step(2);
    EXPECT_EQ(PatternUI::Index, 1);
    EXPECT_FALSE(a.activeSelf());
    int errors = 0;
    for (const auto& line : Log::Captured()) errors += line.level == Log::Level::Error;
    EXPECT_EQ(errors, 2) << "only the two missing arrows";
}

}  // namespace
