/*
 * Lays out the open advert as a flat list of named elements, and both the input and the drawing
 * side build that list from the same state and screen size, so the area that takes a press matches
 * the button on screen. Compose fills the list from back to front: backdrop, art, text, then the
 * corner controls. AdOverlayInput reads only the close area from it and then takes all input from
 * the game. AdOverlayView turns each element into batch geometry in list order, so later elements
 * cover earlier ones.
 */
#include "Platform/Ads/AdOverlayView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Screen.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/Batch2D.h"
#include "Platform/Render/Texture.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/TextRasterizer.h"
#include "Platform/Window/Window.h"

namespace AdOverlay {
namespace {

// Kept inside a function so it exists on first use, even when SetCreatives is called during static
// initialisation.
std::function<Creative(int)>& provider() {
    static std::function<Creative(int)> p;
    return p;
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Builds the elements in the 1280×720 frame the advert is designed in, scaled to fit the screen and
// centred; the backdrop and the corner controls follow the real screen edges.
class Composer {
public:
    // The smaller ratio wins so that the whole frame fits. A 1600×720 screen gives scale 1 and 160
    // spare pixels on the left and right; 1920×1080 gives scale 1.5 and none.
    Composer(int width, int height)
        : w_(float(width)),
          h_(float(height)),
          s_(std::min(w_ / 1280.0f, h_ / 720.0f)),
          ox_((w_ - 1280.0f * s_) * 0.5f),
          oy_((h_ - 720.0f * s_) * 0.5f) {}

    float s() const { return s_; }
    float width() const { return w_; }
    float height() const { return h_; }

    // A rectangle of the design frame, centred at (cx, cy).
    Rect At(float cx, float cy, float width, float height) const {
        // On that 1600×720 screen, At(930, 492, 360, 96) starts at x = 160 + 750 = 910 and y =
        // 444.
        return {ox_ + (cx - width * 0.5f) * s_, oy_ + (cy - height * 0.5f) * s_, width * s_, height * s_};
    }
    // The rectangle is taken in screen pixels but corner in design units, scaled here. The
    // returned reference points into the element vector, so it must be used before the next
    // element is added.
    Element& Sprite(std::string name, SpriteShape shape, Rect r, Color c, float corner = 0) {
        Element e;
        e.kind = Element::Kind::Sprite;
        e.name = std::move(name);
        e.shape = shape;
        e.rect = r;
        e.color = c;
        e.corner = corner * s_;
        out_.elements.push_back(std::move(e));
        return out_.elements.back();
    }
    Element& Label(std::string name, std::string text, Rect r, int size, Color c, bool outline = false) {
        Element e;
        e.kind = Element::Kind::Text;
        e.name = std::move(name);
        e.text = std::move(text);
        e.rect = r;
        // Rounded to whole pixels and never below 1: size 24 at scale 0.5 becomes 12, and a tiny
        // window still gets a valid size.
        e.pixelSize = std::max(1, int(std::lround(float(size) * s_)));
        e.color = c;
        e.outline = outline;
        out_.elements.push_back(std::move(e));
        return out_.elements.back();
    }
    Layout& layout() { return out_; }

private:
    float w_, h_, s_, ox_, oy_;
    Layout out_;
};

void Backdrop(Composer& c, const Creative& cr) {
    // A vertical gradient in bands: the batch colours whole quads.
    constexpr int kBands = 36;
    const float band = c.height() / float(kBands);
    for (int i = 0; i < kBands; ++i) {
        // The colour is taken at the middle of the band, so the first has t of about 0.014 and the
        // last about 0.986.
        float t = (float(i) + 0.5f) / float(kBands);
        // The extra pixel makes neighbouring bands overlap, so rounding leaves no seam. At height
        // 720 the bands start 20 pixels apart and are 21 tall.
        c.Sprite("backdrop", SpriteShape::Square, {0, float(i) * band, c.width(), band + 1.0f},
                 Color::Lerp(cr.top, cr.bottom, t));
    }
    // Soft light behind the art and a few floating specks of the accent colour.
    c.Sprite("glow", SpriteShape::SoftDot, c.At(390, 360, 900, 900), WithAlpha(cr.accent, 0.35f));
    // Centre x, centre y and radius in the design frame; the radius is doubled below for the width
    // and height.
    const float specks[][3] = {
        {120, 130, 90}, {700, 90, 60}, {1180, 620, 110}, {620, 650, 70}, {1010, 110, 50}};
    for (const auto& p : specks)
        c.Sprite("speck", SpriteShape::SoftDot, c.At(p[0], p[1], p[2] * 2, p[2] * 2),
                 WithAlpha(cr.accent, 0.18f));
}

void Art(Composer& c, const Creative& cr) {
    c.Sprite("disc", SpriteShape::Circle, c.At(390, 360, 400, 400), WithAlpha(cr.accent, 0.22f));
    c.Sprite("ring", SpriteShape::Ring, c.At(390, 360, 470, 470), WithAlpha(cr.accent, 0.6f));
    // A dark soft dot, slightly lower than the picture, goes in first to serve as its shadow. Both
    // carry the name "hero", as a name marks a group of elements and not a single one.
    c.Sprite("hero", SpriteShape::SoftDot, c.At(396, 386, 640, 640), Color(0, 0, 0, 0.45f));
    c.Sprite("hero", cr.hero, c.At(390, 360, 290, 290), Color::white());
    // The sidekicks circle the hero: people fleeing a zombie, stars around a rescue.
    const float around[][3] = {{170, 200, 96}, {610, 240, 84}, {600, 520, 104}, {185, 530, 80}};
    for (const auto& p : around) {
        // The shadow is 2.2 times the picture's size and shifted 4 right and 10 down, and must be
        // added before the picture to lie under it.
        c.Sprite("sidekick", SpriteShape::SoftDot, c.At(p[0] + 4, p[1] + 10, p[2] * 2.2f, p[2] * 2.2f),
                 Color(0, 0, 0, 0.4f));
        c.Sprite("sidekick", cr.sidekick, c.At(p[0], p[1], p[2], p[2]), Color(1, 1, 1, 0.95f));
    }
}

void Pitch(Composer& c, const Creative& cr) {
    c.Label("title", cr.title, c.At(930, 210, 620, 110), 76, Color::white(), true);
    c.Label("tagline", cr.tagline, c.At(930, 315, 560, 110), 30, Color(0.92f, 0.94f, 1.0f, 0.92f));
    // Centres run from 830 to 1030 in steps of 50, so the row is centred on 930 like the texts
    // around it.
    for (int i = 0; i < 5; ++i)
        c.Sprite("stars", SpriteShape::Star, c.At(830 + float(i) * 50, 400, 44, 44),
                 Color(1.0f, 0.82f, 0.22f));
    c.Sprite("action", SpriteShape::SoftShadow, c.At(930, 500, 400, 130), Color(0, 0, 0, 0.5f), 40);
    // A corner of 48 is half the height of 96, which rounds the ends fully. This is only a picture
    // of a button: the input side tests presses against the close area alone.
    c.Sprite("action", SpriteShape::RoundedRect, c.At(930, 492, 360, 96), cr.accent, 48);
    c.Label("action", cr.action, c.At(930, 492, 340, 90), 38, Color(0.12f, 0.1f, 0.08f));
}

void Corners(Composer& c, const State& st, const Creative& cr) {
    // Sizes here follow the design scale, but positions are measured from the screen's edges
    // without the centring offset, so on a wide screen the controls sit in the true corners.
    const float s = c.s();
    const float m = 22 * s;  // margin from the screen's edges
    // "Ad" (and "Test ad") badges, top left.
    Rect badge{m, m, 76 * s, 40 * s};
    c.Sprite("badge", SpriteShape::RoundedRect, badge, Color(1.0f, 0.8f, 0.2f), 12);
    c.Label("badge", cr.adBadge, badge, 24, Color(0.15f, 0.1f, 0.02f));
    if (st.test) {
        Rect test{badge.x + badge.width + 10 * s, m, 150 * s, 40 * s};
        c.Sprite("test", SpriteShape::RoundedRect, test, Color(0, 0, 0, 0.45f), 12);
        c.Label("test", cr.testBadge, test, 22, Color(1, 1, 1, 0.9f));
    }

    // Top right: the close button once it may close, and the seconds still playing beside it.
    const float size = 64 * s;
    Rect right{c.width() - m - size, m, size, size};
    // Until closing is allowed the countdown occupies the corner itself; afterwards it moves left
    // by 64 + 14 = 78 pixels at scale 1 to make room for the button.
    Rect countdown = right;
    if (st.canClose) {
        countdown.x -= size + 14 * s;
        c.layout().closeOffered = true;
        const float slop = 14 * s;  // fingers are wider than the picture
        // At scale 1 the area that takes a press is 92 pixels square around a 64 pixel picture.
        c.layout().close = {right.x - slop, right.y - slop, right.width + 2 * slop, right.height + 2 * slop};
        c.Sprite("close", SpriteShape::Circle, right, Color(0, 0, 0, 0.55f));
        c.Sprite("close", SpriteShape::Ring, right, Color(1, 1, 1, 0.85f));
        Element& cross = c.Sprite("close", SpriteShape::Square,
                                  {right.x + size * 0.3f, right.y + size * 0.3f, size * 0.4f, size * 0.4f},
                                  Color::white());
        // Added as a square and then changed in place, before another element can move it. Its
        // corner is set directly, so the scale has to be applied here.
        cross.kind = Element::Kind::Cross;
        cross.corner = 4 * s;  // the stroke's half width
    }
    // Rounds up, so 3.2 s left reads 4, and the small subtraction keeps a hair over 3 from reading
    // 4. At 0 the countdown is not drawn.
    const int secondsLeft = int(std::ceil(st.secondsLeft - 1e-6));
    if (secondsLeft > 0) {
        c.Sprite("countdown", SpriteShape::Circle, countdown, Color(0, 0, 0, 0.55f));
        c.Sprite("countdown", SpriteShape::Ring, countdown, WithAlpha(cr.accent, 0.9f));
        c.Label("countdown", std::to_string(secondsLeft), countdown, 30, Color::white());
    }

    // Rewarded videos say how long is left to watch for the reward.
    if (st.kind == Kind::Rewarded) {
        Rect banner = c.At(640, 622, 460, 64);
        c.Sprite("reward", SpriteShape::RoundedRect, banner, Color(0, 0, 0, 0.5f), 32);
        c.Sprite("reward", SpriteShape::Coin, {banner.x + 14 * s, banner.y + 10 * s, 44 * s, 44 * s},
                 Color::white());
        // Counts to the reward and not to the advert's end; the two use separate constants and may
        // differ. At 1.5 s shown it gives 3.5, displayed as 4.
        const int toWatch = int(std::ceil(std::max(0.0, kRewardAfter - st.secondsShown) - 1e-6));
        // The pattern comes from the creative, so fmt can check it only when it runs; a malformed
        // one throws.
        std::string text = st.rewardEarned || toWatch <= 0 ? cr.rewardEarned
                                                           : fmt::format(fmt::runtime(cr.rewardIn), toWatch);
        // The text starts at 60, just past the coin that ends at 58, and stops 10 short of the
        // banner's right edge.
        c.Label("reward", text, {banner.x + 60 * s, banner.y, banner.width - 70 * s, banner.height}, 28,
                st.rewardEarned ? Color(1.0f, 0.86f, 0.3f) : Color::white());
    }

    // The advert's progress along the bottom edge.
    const float bar = 8 * s;
    // Clamped because an advert can stay open beyond its length; 2.5 s of 5 fills half the bar.
    const float done = float(std::clamp(st.secondsShown / kLength, 0.0, 1.0));
    c.Sprite("progress", SpriteShape::Square, {0, c.height() - bar, c.width(), bar}, Color(0, 0, 0, 0.5f));
    c.Sprite("progress", SpriteShape::Square, {0, c.height() - bar, c.width() * done, bar}, cr.accent);
}

}  // namespace

void SetCreatives(std::function<Creative(int)> p) { provider() = std::move(p); }

Creative CreativeFor(int creative) {
    // Without a provider, the neutral creative keeps its default texts and pictures apart from the
    // tagline.
    if (provider()) return provider()(creative);
    Creative neutral;
    neutral.tagline = "A game of ours you may enjoy.";
    return neutral;
}

// Returns the first element when several share the name, or null for none. The pointer lasts only
// as long as the layout's elements stay unchanged.
const Element* Layout::Find(const std::string& name) const {
    for (const Element& e : elements)
        if (e.name == name) return &e;
    return nullptr;
}

Layout Compose(const State& state, int width, int height) {
    // An empty screen size would make the scale zero, so nothing is laid out for it.
    if (state.kind == Kind::None || width <= 0 || height <= 0) return {};
    Creative cr = CreativeFor(state.creative);
    Composer c(width, height);
    Backdrop(c, cr);
    Art(c, cr);
    Pitch(c, cr);
    Corners(c, state, cr);
    // layout() hands back a reference, so without the move the whole element list would be copied.
    return std::move(c.layout());
}

}  // namespace AdOverlay

void AdOverlayInput::BeginFrame() {
    if (!AdOverlay::covering()) return;
    AdOverlay::Layout layout = AdOverlay::Compose(AdOverlay::state(), Screen::width(), Screen::height());
    // With height 720 a pointer at y = 666 is turned into 54, the middle of the close button at
    // scale 1.
    const float h = float(Screen::height());
    // Pointer positions come with the origin at the bottom left; the layout has it at the top left.
    auto onClose = [&](Vector2 p) { return layout.closeOffered && layout.close.Contains({p.x, h - p.y}); };
    // A press closes at once: the release that follows would find the advert gone and the input taken.
    bool close = Input::GetKeyDown("Escape");
    for (const PointerAction& a : Input::pointerActions())
        if (a.kind == PointerAction::Kind::Down && a.button == 0 && onClose(a.position)) close = true;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began && onClose(t.position)) close = true;
    }
    // The reset that follows runs whether or not the advert closed, so the press that ended it
    // does not reach the game either.
    if (close) AdOverlay::Close();
    // The advert takes everything: the game sees no key, button, pointer or touch of this frame.
    Input::Reset();
}

// Constructor and destructor are defined where Batch2D is a complete type, which deleting it
// through batch_ needs.
AdOverlayView::AdOverlayView() = default;
AdOverlayView::~AdOverlayView() = default;

// Render makes a new batch the next time it draws.
void AdOverlayView::ReleaseGpu() { batch_.reset(); }

void AdOverlayView::Render() {
    if (!AdOverlay::covering() || !Window::Current()) return;
    const int width = Screen::width(), height = Screen::height();
    AdOverlay::Layout layout = AdOverlay::Compose(AdOverlay::state(), width, height);
    // Made on the first draw, after the window test above, so no batch is created here while there
    // is no window.
    if (!batch_) batch_ = std::make_unique<Batch2D>();
    Batch2D& batch = *batch_;
    batch.Begin(width, height);
    Texture2D& white = SpriteImages::Get(SpriteShape::Square);
    std::vector<std::shared_ptr<Texture2D>> pictures;  // alive until the batch has drawn them
    for (const AdOverlay::Element& e : layout.elements) {
        switch (e.kind) {
            case AdOverlay::Element::Kind::Sprite:
                DrawSprite(batch, Sprite{e.shape}, e.rect, e.corner, e.color);
                break;
            case AdOverlay::Element::Kind::Cross: {
                // Two strokes corner to corner, each a rotated rectangle.
                const float hw = e.corner;
                const Vector2 ends[2][2] = {
                    {{e.rect.x, e.rect.y}, {e.rect.x + e.rect.width, e.rect.y + e.rect.height}},
                    {{e.rect.x + e.rect.width, e.rect.y}, {e.rect.x, e.rect.y + e.rect.height}}};
                for (const auto& stroke : ends) {
                    Vector2 d = stroke[1] - stroke[0];
                    float len = std::sqrt(d.x * d.x + d.y * d.y);
                    // The stroke's perpendicular, stretched to the half width. At scale 1 the
                    // cross is 25.6 wide, a stroke is about 36.2 long, and n comes to about
                    // (-2.83, 2.83).
                    Vector2 n{-d.y / len * hw, d.x / len * hw};
                    auto v = [&](Vector2 p) {
                        return Batch2D::Vertex{p.x,       p.y,       0.5f,      0.5f,
                                               e.color.r, e.color.g, e.color.b, e.color.a};
                    };
                    // The corners go round the rectangle in order, as a fan needs; the crossed
                    // order would fold it into a bow tie.
                    batch.Fan(white,
                              {v(stroke[0] + n), v(stroke[1] + n), v(stroke[1] - n), v(stroke[0] - n)});
                }
                break;
            }
            case AdOverlay::Element::Kind::Text: {
                TextStyle style;
                style.text = e.text;
                style.pixelSize = e.pixelSize;
                style.wrapWidth = int(e.rect.width);
                style.align = 1;
                style.color = TextRasterizer::Pack(e.color);
                // The outline grows with the text, 4 pixels at size 76, and stays at least 1 so
                // small text keeps it.
                style.outline = e.outline ? std::max(1, e.pixelSize / 18) : 0;
                style.outlineColor = TextRasterizer::Pack(Color(0, 0, 0, 0.55f));
                auto picture = TextRasterizer::Instance().Render(style);
                // Leaves the switch and not the loop, so a label without a picture is skipped and
                // the rest is still drawn.
                if (!picture) break;
                pictures.push_back(picture);
                // Centred by the picture's real size; text larger than its rectangle spills over
                // equally on both sides.
                float x = e.rect.x + (e.rect.width - float(picture->width())) * 0.5f;
                float y = e.rect.y + (e.rect.height - float(picture->height())) * 0.5f;
                // The text colour is already in the picture, so it is drawn with a white tint.
                batch.Quad(*picture, x, y, x + float(picture->width()), y + float(picture->height()), 0, 0, 1,
                           1, Color::white());
                break;
            }
        }
    }
    batch.End();
}

namespace {
const bool kRegistered = [] {
    // Between the platform's input (10) and the UI (110), and drawn after the UI.
    EngineModules::Register(
        {"ads-input", EngineModules::Rank::AdInput, [](World& w) { w.AddSubsystem<AdOverlayInput>(); }});
    EngineModules::Register(
        {"ads-overlay", EngineModules::Rank::AdOverlay, [](World& w) { w.AddSubsystem<AdOverlayView>(); }});
    return true;
}();
}  // namespace
