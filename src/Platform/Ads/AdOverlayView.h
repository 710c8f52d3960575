#pragma once
// How the full-screen advert looks and how it takes the input. The picture is composed from the
// overlay's state into plain elements (screen pixels, origin top left) that the view draws over
// everything else; the same layout tells where the close button is. The game supplies the house
// adverts it shows (SetCreatives); without them a neutral one is drawn.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Ads/AdOverlay.h"
#include "Platform/Core/World.h"
#include "Platform/Math/Math.h"
#include "Platform/Render/Sprite.h"
#include "Platform/UI/RectTransform.h"

class Batch2D;

namespace AdOverlay {

// One house advert: its words and its look. The labels around it are the game's too, so they
// follow its language. "{}" in rewardIn stands for the seconds still to watch.
struct Creative {
    std::string title = "Play";
    std::string tagline;
    std::string action = "PLAY NOW";
    std::string adBadge = "Ad";
    std::string testBadge = "Test ad";
    std::string rewardIn = "Reward in {} s";
    std::string rewardEarned = "Reward earned!";
    Color top = Color(0.12f, 0.14f, 0.2f);
    Color bottom = Color(0.03f, 0.04f, 0.07f);
    Color accent = Color(1.0f, 0.78f, 0.2f);
    SpriteShape hero = SpriteShape::Play;
    SpriteShape sidekick = SpriteShape::Star;
};

// The creative for State::creative, asked for every frame the advert is drawn.
void SetCreatives(std::function<Creative(int creative)> provider);
Creative CreativeFor(int creative);

struct Element {
    enum class Kind { Sprite, Text, Cross } kind = Kind::Sprite;
    Rect rect;  // pixels, origin top left
    SpriteShape shape = SpriteShape::Square;
    float corner = 0;  // pixels, for rounded rectangles
    Color color = Color::white();
    std::string text;
    int pixelSize = 0;
    bool outline = false;
    std::string name;  // what the element is ("close", "countdown", "title"…): tests and debugging
};

struct Layout {
    std::vector<Element> elements;  // back to front
    bool closeOffered = false;
    Rect close;  // the close button's press area, pixels, origin top left
    const Element* Find(const std::string& name) const;
};

// The picture of an open advert on a screen of the given size in pixels; empty when none is open.
Layout Compose(const State& state, int width, int height);

}  // namespace AdOverlay

// Step 1, right after the platform's input: while an advert covers the screen, a press on its close
// button (or Escape, the phone's back key) closes it once it may close, and nothing of this frame's
// input reaches the UI or the game.
class AdOverlayInput : public Subsystem {
public:
    void BeginFrame() override;
};

// Step 9, after the UI: draws the open advert over everything.
class AdOverlayView : public Subsystem {
public:
    AdOverlayView();
    ~AdOverlayView() override;
    void Render() override;
    // GPU objects go before the GL context does.
    void ReleaseGpu();

private:
    std::unique_ptr<Batch2D> batch_;
};
