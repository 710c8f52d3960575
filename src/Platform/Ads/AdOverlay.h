#pragma once
// The full-screen advert both ad networks show: a house advert for one of the game's own modes,
// on top of everything, taking all input. The UI draws it from state() and offers Close(); the
// input layer sends nothing to the game while covering() is true.
namespace AdOverlay {

enum class Kind { None, Interstitial, Rewarded };

constexpr double kLength = 5.0;                // seconds an advert plays
constexpr double kInterstitialClosable = 2.0;  // an interstitial can be closed from then on
constexpr double kRewardAfter = 5.0;           // a rewarded video earns once viewed this long

struct State {
    Kind kind = Kind::None;
    double secondsShown = 0;  // real seconds since it opened
    double secondsLeft = 0;   // of the advert's play time, for the countdown
    bool canClose = false;
    bool rewardEarned = false;
    int creative = 0;   // the house advert shown: 0 the Infection mode, 1 the Rescue campaign
    bool test = false;  // shown for a test ad unit or in the network's test mode
};

bool covering();
State state();
// Presses the close button: false when nothing is open or it cannot be closed yet. The networks
// hear of it between frames.
bool Close();

// The program loop hands each frame's real seconds through here before World::Frame: the networks'
// clock (load delays, viewing time) takes them, and the world gets none while an advert covers the
// screen, so the game clock stands as it does behind a phone's full-screen advert.
double PassFrame(double realSeconds);

}  // namespace AdOverlay
