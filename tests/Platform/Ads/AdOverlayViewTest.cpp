#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Platform/Ads/AdOverlayView.h"
#include "Platform/Ads/AdTestWorld.h"
#include "Platform/Ads/MobileAds.h"
#include "Platform/Core/Screen.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UISystem.h"

namespace {

using AdOverlay::Kind;

// Builds by hand the state an advert would have after the given seconds, from the overlay's own
// constants, so changed timings carry over to the flags. Time left stops at zero: an interstitial
// at 6 s has 0 s left, not -1. A rewarded video may be closed from the start, an interstitial only
// from its closable time.
AdOverlay::State Showing(Kind kind, double seconds, bool test = false) {
    AdOverlay::State s;
    s.kind = kind;
    s.secondsShown = seconds;
    s.secondsLeft = std::max(0.0, AdOverlay::kLength - seconds);
    s.canClose = kind == Kind::Rewarded || seconds >= AdOverlay::kInterstitialClosable;
    s.rewardEarned = kind == Kind::Rewarded && seconds >= AdOverlay::kRewardAfter;
    s.test = test;
    return s;
}

// A neutral creative with known words, so the cases read without the game's languages.
struct PlainCreatives {
    // Replaces the source of creatives for the whole process, hence the paired reset in the
    // destructor. The braces in rewardIn take the seconds left, so 5 s gives "watch 5 s".
    PlainCreatives() {
        AdOverlay::SetCreatives([](int) {
            AdOverlay::Creative c;
            c.rewardIn = "watch {} s";
            c.rewardEarned = "earned";
            return c;
        });
    }
    ~PlainCreatives() { AdOverlay::SetCreatives(nullptr); }
};

// The pointer returned points into the layout's own string, so the layout must outlive it and stay
// unchanged. An element with the right name but another kind is passed over, and null comes back
// if no text matches; EXPECT_STREQ reports that null as a mismatch.
const char* Text(const AdOverlay::Layout& l, const char* name) {
    for (const auto& e : l.elements)
        if (e.name == name && e.kind == AdOverlay::Element::Kind::Text) return e.text.c_str();
    return nullptr;
}

struct ComposeCase {
    const char* name;
    Kind kind;
    double seconds;
    bool closeOffered;
    const char* countdown;  // null: no countdown
    const char* reward;     // null: no reward banner
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ComposeCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.name; }

class AdOverlayCompose : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(AdOverlayCompose, ShowsTheCountdownTheCloseButtonAndTheRewardAsTheAdvertPlays) {
    const ComposeCase& c = GetParam();
    PlainCreatives creatives;
    AdOverlay::Layout l = AdOverlay::Compose(Showing(c.kind, c.seconds), 1280, 720);
    EXPECT_EQ(l.closeOffered, c.closeOffered);
    // The flag and the drawn element must agree, or a press area could exist with nothing to see
    // there.
    EXPECT_EQ(l.Find("close") != nullptr, c.closeOffered);
    // The null branch asks Find rather than Text, so an element of another kind under that name
    // fails the case too.
    if (c.countdown)
        EXPECT_STREQ(Text(l, "countdown"), c.countdown);
    else
        EXPECT_EQ(l.Find("countdown"), nullptr);
    if (c.reward)
        EXPECT_STREQ(Text(l, "reward"), c.reward);
    else
        EXPECT_EQ(l.Find("reward"), nullptr);
}

// The countdown rounds up: 1.9 s shown leaves 3.1 s and reads "4", and 2.6 s leaves 2.4 s and
// reads "3". At 5 s nothing is left, so the number goes instead of showing "0", and the reward
// banner changes to its earned text.
INSTANTIATE_TEST_SUITE_P(
    Moments, AdOverlayCompose,
    ::testing::Values(ComposeCase{"InterstitialJustOpened", Kind::Interstitial, 0.0, false, "5", nullptr},
                      ComposeCase{"InterstitialBeforeTwoSeconds", Kind::Interstitial, 1.9, false, "4",
                                  nullptr},
                      ComposeCase{"InterstitialClosable", Kind::Interstitial, 2.0, true, "3", nullptr},
                      ComposeCase{"InterstitialPlayedOut", Kind::Interstitial, 6.0, true, nullptr, nullptr},
                      ComposeCase{"RewardedJustOpened", Kind::Rewarded, 0.0, true, "5", "watch 5 s"},
                      ComposeCase{"RewardedHalfWatched", Kind::Rewarded, 2.6, true, "3", "watch 3 s"},
                      ComposeCase{"RewardedWatched", Kind::Rewarded, 5.0, true, nullptr, "earned"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdOverlayCompose, NothingOpenDrawsNothing) {
    AdOverlay::Layout l = AdOverlay::Compose(AdOverlay::State{}, 1280, 720);
    EXPECT_TRUE(l.elements.empty());
    EXPECT_FALSE(l.closeOffered);
}

TEST(AdOverlayCompose, CoversEveryScreenShapeAndKeepsItsControlsOnScreen) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1280, 720}, Size{2400, 1080}, Size{720, 1280}, Size{640, 480}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        // A rewarded test advert at 1 s is the one moment that has everything in the name list
        // below: the close button is offered at once, 4 s remain to count down and the reward is
        // still pending.
        AdOverlay::Layout l = AdOverlay::Compose(Showing(Kind::Rewarded, 1.0, true), size.w, size.h);
        // The backdrop's bands leave no row of the screen uncovered.
        float covered = 0;
        // Walks the bands in element order, which must run from top to bottom. A band may start at
        // most half a pixel below the area covered so far: after one ending at 300, a start at
        // 300.4 passes and one at 301 is a gap.
        for (const auto& e : l.elements)
            if (e.name == "backdrop") {
                EXPECT_LE(e.rect.y, covered + 0.5f);
                EXPECT_GE(e.rect.width, float(size.w));
                covered = std::max(covered, e.rect.y + e.rect.height);
            }
        EXPECT_GE(covered, float(size.h));
        for (const char* name : {"close", "countdown", "badge", "test", "title", "action", "reward"}) {
            const AdOverlay::Element* e = l.Find(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_GE(e->rect.x, 0) << name;
            EXPECT_GE(e->rect.y, 0) << name;
            EXPECT_LE(e->rect.x + e->rect.width, float(size.w) + 0.5f) << name;
            EXPECT_LE(e->rect.y + e->rect.height, float(size.h) + 0.5f) << name;
        }
        EXPECT_GT(l.close.width, l.Find("close")->rect.width) << "the press area is wider than the picture";
    }
}

// A world wired as the program's: network events, the platform's input, the advert's input, the UI.
// Test input goes in through `next`, as the platform would deliver it at the start of a frame.
class Platform : public Subsystem {
public:
    // These run in the order they were added. None may add to this list while running, since
    // growing the vector would break the loop in BeginFrame.
    std::vector<std::function<void()>> next;
    void BeginFrame() override {
        for (auto& f : next) f();
        next.clear();
    }
};

// What the game behind the advert hears.
class Listener : public Behaviour {
public:
    // Tallies per frame, not per event: a key held for three frames adds three. The tests
    // therefore compare them with zero.
    int presses = 0, keys = 0, touches = 0;
    void Update() override {
        presses += Input::GetMouseButtonDown(0) || !Input::pointerActions().empty();
        keys += Input::anyKey();
        touches += Input::touchCount();
    }
};

struct OverlayWorld : AdTestWorld {
    Platform* platform;
    Listener* listener;
    Button* button;
    int clicks = 0;
    // The order of the subsystems matters. The advert's input comes after the platform, whose
    // input it has to take, and before the UI, which must see only what is left.
    OverlayWorld() {
        AddSubsystem<InputSystem>(*this);
        platform = &AddSubsystem<Platform>();
        AddSubsystem<AdOverlayInput>();
        AddSubsystem<UISystem>(*this);
        listener = &GameObject::Create("Game").AddComponent<Listener>();
        // A button over the whole screen, under the advert.
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& b = GameObject::Create("Everywhere", &canvas.transform());
        b.AddComponent<RectTransform>().Stretch();
        b.AddComponent<Image>();
        button = &b.AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        Step();
    }
    // Presses and releases at a point given with the origin at the top left, as the layout is.
    void Tap(Vector2 topLeft) {
        // Input has its origin at the bottom left, so y is flipped: on a screen 720 high, 100 from
        // the top becomes 620.
        Vector2 p{topLeft.x, float(Screen::height()) - topLeft.y};
        platform->next.push_back([p] {
            Input::SetMousePosition(p);
            Input::SetMouseButton(0, true);
        });
        // Press and release go into separate frames, so a tap lasts two frames and moves an open
        // advert on by 0.2 s.
        Step();
        platform->next.push_back([] { Input::SetMouseButton(0, false); });
        Step();
    }
    void Key(const char* name) {
        platform->next.push_back([name] { Input::SetKey(name, true); });
        Step();
        platform->next.push_back([name] { Input::SetKey(name, false); });
        Step();
    }
    void Touch(Vector2 topLeft) {
        Vector2 p{topLeft.x, float(Screen::height()) - topLeft.y};
        // Both halves use the same touch id, so that the end belongs to the touch that began.
        platform->next.push_back([p] { Input::SetTouch(7, p, TouchPhase::Began); });
        Step();
        platform->next.push_back([p] { Input::SetTouch(7, p, TouchPhase::Ended); });
        Step();
    }
    // Composes the layout from the live state and gives the centre of the press area, in the
    // top-left coordinates that Tap and Touch expect. It is meant for moments when the close
    // button is offered.
    Vector2 CloseButton() const {
        return AdOverlay::Compose(AdOverlay::state(), Screen::width(), Screen::height()).close.center();
    }
    void Quiet() {
        listener->presses = listener->keys = listener->touches = 0;
        clicks = 0;
    }
};

TEST(AdOverlayInput, TheCloseButtonClosesOnlyOnceItMayAndNothingReachesTheGame) {
    OverlayWorld world;
    MobileAds::InterstitialAd ad("unit");
    int closed = 0;
    ad.OnAdClosed.Subscribe([&] { ++closed; });
    ad.LoadAd({});
    world.Step();
    world.Tap({640, 360});
    ASSERT_EQ(world.clicks, 1) << "the UI hears taps while nothing covers it";
    ad.Show();
    world.Quiet();

    // The live layout offers no close button yet, so the place is taken from a state at 2 s. This
    // tap hits the right spot and can fail only for being too early.
    const Vector2 closeAt = AdOverlay::Compose(Showing(Kind::Interstitial, 2), 1280, 720).close.center();
    world.Tap(closeAt);
    EXPECT_TRUE(AdOverlay::covering()) << "not before 2 s";
    // With the 0.2 s of the tap, the advert is now past 2 s and may be closed. The presses that
    // follow are ignored for where they land, not for when they come.
    world.StepSeconds(2.0);
    world.Tap({640, 360});
    world.Key("Space");
    world.Touch({640, 360});
    EXPECT_TRUE(AdOverlay::covering()) << "only the close button closes";
    EXPECT_EQ(world.clicks, 0);
    EXPECT_EQ(world.listener->presses, 0);
    EXPECT_EQ(world.listener->keys, 0);
    EXPECT_EQ(world.listener->touches, 0);

    world.Tap(world.CloseButton());
    EXPECT_FALSE(AdOverlay::covering());
    EXPECT_EQ(world.clicks, 0) << "the press that closes stays with the advert";
    EXPECT_EQ(world.listener->presses, 0);
    // Closing takes effect at once, but the event is queued, so a frame is run before the count is
    // read.
    world.Step();
    EXPECT_EQ(closed, 1);
    world.Tap({640, 360});
    EXPECT_EQ(world.clicks, 1) << "the game has its input back";
}

TEST(AdOverlayInput, BackKeyAndTouchCloseARewardedVideoEarly) {
    struct Case {
        const char* name;
        std::function<void(OverlayWorld&)> close;
    };
    const Case cases[] = {{"Escape", [](OverlayWorld& w) { w.Key("Escape"); }},
                          {"Touch", [](OverlayWorld& w) { w.Touch(w.CloseButton()); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayWorld world;
        MobileAds::RewardedAd ad("unit");
        std::vector<std::string> events;
        ad.OnUserEarnedReward.Subscribe([&](const MobileAds::Reward&) { events.push_back("earned"); });
        ad.OnAdClosed.Subscribe([&] { events.push_back("closed"); });
        ad.LoadAd({});
        world.Step();
        ad.Show();
        // At 1 s the video can be closed but its reward is not yet earned, so "closed" must be the
        // sole event.
        world.StepSeconds(1.0);
        c.close(world);
        EXPECT_FALSE(AdOverlay::covering());
        world.Step();
        EXPECT_EQ(events, std::vector<std::string>{"closed"});
        EXPECT_EQ(world.listener->keys + world.listener->touches, 0);
    }
}

}  // namespace
