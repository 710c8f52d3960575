/*
 * Lays out the canvases, routes pointer and gamepad input to buttons and handlers, and draws the
 * result. It all rests on one cached list of graphics in draw order with their screen rectangles:
 * hit tests walk it backwards, drawing walks it forwards, and it is rebuilt when the recorded
 * canvases, rectangles, looks or screen size differ. The pressed, captured, hovered and focused
 * objects are remembered between frames. If the renderer asks for occluders in a frame, drawing
 * reuses that same list so that depths and pixels agree. Layout has its origin at the bottom left,
 * drawing at the top left.
 */
#include "Platform/UI/UISystem.h"

#include <fmt/format.h>

#include <algorithm>

#include "Platform/Core/ComponentCast.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Screen.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/InputScript.h"
#include "Platform/Render/Batch2D.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/RenderScale.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/Texture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/GuiEvent.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PointerHandler.h"
#include "Platform/UI/TextRasterizer.h"
#include "Platform/Window/Window.h"

namespace {

// Screen pixels (origin bottom left) to the batch's (origin top left).
Rect TopLeft(const Rect& r) { return {r.x, float(Screen::height()) - r.y - r.height, r.width, r.height}; }

// The nearest button or pointer handler at or above a graphic's object.
void FindTargets(GameObject& from, Button*& button, Component*& handler) {
    button = nullptr;
    handler = nullptr;
    // The climb ends at the first object that has either kind, so a handler on a child hides a
    // button on its parent. Both can be returned when they sit on the same object. Disabled ones
    // are passed over and the climb goes on.
    for (Transform* t = &from.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->isActiveAndEnabled()) button = b;
            if (dynamic_cast<PointerHandler*>(c.get())) {
                // A handler that is not a Behaviour has no enabled state to ask for, so it is
                // accepted as it is.
                auto* beh = dynamic_cast<Behaviour*>(c.get());
                if (!beh || beh->isActiveAndEnabled()) handler = c.get();
            }
        }
        if (button || handler) return;
    }
}

}  // namespace

UISystem::UISystem(World& world) : world_(world) {
    if (auto* rs = world.GetSubsystem<RenderSystem>())
        rs->SetOccluderSource([this, alive = std::weak_ptr<int>(alive_)](auto& out) {
            if (alive.lock()) Occluders(out);
        });
}

// Looks for a button that names g as its target on g's own object and on its direct parent, no
// higher. Without one the answer is white.
Color UISystem::TintOf(const Graphic& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        if (auto* b = t->gameObject().GetComponent<Button>(); b && b->target() == &g) return b->tint();
        if (t != &g.transform()) break;
    }
    return Color::white();
}

float UISystem::DepthOf(size_t i, size_t n) {
    // 2^-20 apart: 16 steps of a 24-bit depth buffer; a thousand graphics stay under 0.001, nearer
    // than anything the camera does not clip.
    return float(n - i) * (1.0f / 1048576.0f);
}

void UISystem::Occluders(std::vector<RenderSystem::ScreenOccluder>& out) {
    const std::vector<Drawn>& layout = Layout();
    // Tells Render that layout_ was brought up to date in this frame and may be used as it stands.
    frameLayoutAt_ = world_.time().frameCount;
    std::vector<Rect> rects;
    for (size_t i = 0; i < layout.size(); ++i) {
        const Drawn& d = layout[i];
        rects.clear();
        d.graphic->OpaqueRects(TopLeft(d.screen), d.graphic->rectTransform().scaleFactor(),
                               TintOf(*d.graphic), rects);
        for (const Rect& r : rects)
            out.push_back({r.x, r.y, r.x + r.width, r.y + r.height, DepthOf(i, layout.size())});
    }
}

UISystem::~UISystem() = default;

// Canvases are held as raw pointers and dereferenced on each layout check, so each must be removed
// before it is destroyed. Adding one twice has no effect.
void UISystem::AddCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) != canvases_.end()) return;
    canvases_.push_back(&c);
    layoutValid_ = false;
}

void UISystem::RemoveCanvas(Canvas& c) {
    std::erase(canvases_, &c);
    // A canvas made later may take this one's address.
    layoutValid_ = false;
}

// The snapshot that LayoutChanged compares, so whatever affects the canvas's layout has to be in
// it. Only a canvas without a parent counts as drawn by itself; a nested one is reached through
// its parent's tree.
UISystem::CanvasSeen UISystem::SeenOf(Canvas& c) {
    return {&c,
            c.gameObject().treeRevision(),
            c.isActiveAndEnabled() && !c.transform().parent(),
            c.sortingOrder,
            c.referenceResolution,
            c.matchWidthOrHeight,
            int(c.screenMatchMode)};
}

UISystem::RectSeen UISystem::SeenOf(const RectTransform& rt) {
    const Vector3 k = rt.transform().localScale();
    return {&rt, rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta, {k.x, k.y}};
}

// The reference is to the cached list itself, so its contents change when a later call lays out
// again.
const std::vector<UISystem::Drawn>& UISystem::Layout() const {
    if (LayoutChanged()) Relayout();
    return layout_;
}

bool UISystem::LayoutChanged() const {
    if (!layoutValid_ || Screen::width() != layoutWidth_ || Screen::height() != layoutHeight_) return true;
    // The sizes must match before the loop below can index both lists together.
    if (canvasesSeen_.size() != canvases_.size()) return true;
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (!(SeenOf(*canvases_[i]) == canvasesSeen_[i])) return true;
    // Every canvas's tree has kept its shape, so each element seen is still there to compare.
    for (const RectSeen& r : rectsSeen_)
        if (!(SeenOf(*r.rect) == r)) return true;
    // Catches changes that a graphic reports itself and that no rectangle shows.
    for (const Drawn& d : layout_)
        if (d.graphic->LookChanged()) return true;
    return false;
}

// Records what it reads while it builds the list, so the next LayoutChanged compares against
// exactly what this layout was made from.
void UISystem::Relayout() const {
    ++layoutCount_;
    layoutValid_ = true;
    layoutWidth_ = Screen::width();
    layoutHeight_ = Screen::height();
    layout_.clear();
    rectsSeen_.clear();
    canvasesSeen_.clear();
    std::vector<Canvas*>& order = canvasOrder_;
    order.clear();
    for (Canvas* c : canvases_) {
        // Canvases that are not drawn are recorded too; otherwise switching one on would go
        // unnoticed.
        canvasesSeen_.push_back(SeenOf(*c));
        if (canvasesSeen_.back().drawn) order.push_back(c);
    }
    // Stable by sorting order (insertion sort: a handful of canvases, and no temporary buffer).
    for (size_t i = 1; i < order.size(); ++i)
        for (size_t j = i; j > 0 && order[j]->sortingOrder < order[j - 1]->sortingOrder; --j)
            std::swap(order[j], order[j - 1]);
    for (Canvas* c : order) {
        // The root rectangle is in canvas units; Collect carries the scale along and applies it
        // when it stores a graphic.
        Vector2 s = c->size();
        Collect(c->gameObject(), {0, 0, s.x, s.y}, c->scaleFactor());
    }
    // Done once the list is complete, so that LookChanged is measured from this layout on.
    for (const Drawn& d : layout_) d.graphic->NoteLook();
}

// Goes depth first and stores an object's graphics before its children's, so children are drawn
// over their parents. An inactive object ends its whole branch.
void UISystem::Collect(GameObject& obj, const Rect& parent, float scale) const {
    if (!obj.activeInHierarchy()) return;
    Rect here = parent;
    if (auto* rt = obj.GetComponent<RectTransform>()) {
        rectsSeen_.push_back(SeenOf(*rt));
        // A root canvas fills the rectangle it was given; a nested canvas is placed inside its
        // parent like other elements. An object without a RectTransform passes its parent's
        // rectangle on to its children.
        if (!obj.GetComponent<Canvas>() || obj.transform().parent()) here = rt->RectIn(parent);
        // Positions are worked out in canvas units and stored in screen pixels: {10, 20, 100, 50}
        // at scale 1.5 becomes {15, 30, 150, 75}.
        for (const auto& c : obj.components())
            if (auto* g = ComponentCast<Graphic>(c.get()); g && g->enabled())
                layout_.push_back(
                    {g, Rect{here.x * scale, here.y * scale, here.width * scale, here.height * scale}});
    }
    for (Transform* child : obj.transform().children()) Collect(child->gameObject(), here, scale);
}

Graphic* UISystem::Raycast(Vector2 p) const {
    // The topmost target is the last one drawn there.
    const std::vector<Drawn>& layout = Layout();
    for (size_t i = layout.size(); i-- > 0;)
        if (layout[i].graphic->raycastTarget && layout[i].screen.Contains(p)) return layout[i].graphic;
    return nullptr;
}

bool UISystem::IsPointerOver() const {
    // While a finger is down the first touch is tested in place of the mouse.
    Vector2 p = Input::touchCount() > 0 ? Input::GetTouch(0).position
                                        : Vector2(Input::mousePosition().x, Input::mousePosition().y);
    return Raycast(p) != nullptr;
}

void UISystem::Press(Vector2 p) {
    // Forget the last press first, so that one landing on nothing leaves no old target for
    // Release.
    pressed_ = nullptr;
    captured_ = nullptr;
    Graphic* hit = Raycast(p);
    if (!hit) return;
    Button* button = nullptr;
    Component* handler = nullptr;
    FindTargets(hit->gameObject(), button, handler);
    // A button and a handler found on the same object both get the press. A button that is not
    // interactable is not pressed, but it still covers what lies behind it.
    if (button && button->IsInteractable()) {
        pressed_ = button;
        button->pressed_ = true;
    }
    if (handler) {
        captured_ = handler;
        dynamic_cast<PointerHandler*>(handler)->OnPointerDown(p);
    }
}

void UISystem::Release(Vector2 p) {
    // The handler that got the press also gets the release, wherever the pointer is by then.
    if (Component* c = captured_.get()) dynamic_cast<PointerHandler*>(c)->OnPointerUp(p);
    captured_ = nullptr;
    Button* pressed = pressed_.get();
    // Cleared before the click runs; the local pointer carries the button through the rest.
    pressed_ = nullptr;
    if (!pressed) return;
    pressed->pressed_ = false;
    Graphic* hit = Raycast(p);
    if (!hit) return;
    Button* button = nullptr;
    Component* handler = nullptr;
    FindTargets(hit->gameObject(), button, handler);
    // It is a click only if the pointer comes up over the button it went down on. Whether it is
    // interactable is asked again, as that can change while it is held.
    if (button == pressed && button->IsInteractable()) {
        world_.Invoke(*button, "onClick", [&] { button->Click(); });
    }
}

void UISystem::BeginFrame() {
    if (Input::GetKeyDown("F3")) statsVisible = !statsVisible;
    // Actions are replayed in order, so a press and release within one frame still make a click.
    // Hover and gamepad focus follow, once the presses have had their effect.
    for (const PointerAction& a : Input::pointerActions()) {
        if (a.button != 0) continue;
        switch (a.kind) {
            case PointerAction::Kind::Down:
                Press(a.position);
                break;
            case PointerAction::Kind::Up:
                Release(a.position);
                break;
            case PointerAction::Kind::Move:
                if (Component* c = captured_.get(); c && Input::GetMouseButton(0))
                    dynamic_cast<PointerHandler*>(c)->OnDrag(a.position);
                break;
        }
    }
    UpdateHover();
    Navigate();
}

void UISystem::UpdateHover() {
    // The highlight only tints what is drawn.
    if (world_.skipDrawingOnlyWork) return;
    // Hover highlight follows the mouse: tested again when it moved or pressed (or its button went).
    Vector3 m = Input::mousePosition();
    const Vector2 at{m.x, m.y};
    Button* current = hovered_.get();
    // A button that was disabled under a still mouse must lose its highlight, so this forces a new
    // test.
    const bool lost = current && !current->isActiveAndEnabled();
    if (hoverTested_ && at == hoverAt_ && Input::pointerActions().empty() && !lost) return;
    hoverTested_ = true;
    hoverAt_ = at;
    Graphic* over = Raycast(at);
    Button* hovered = nullptr;
    Component* handler = nullptr;
    if (over) FindTargets(over->gameObject(), hovered, handler);
    // The old button's flag is cleared before the new one is remembered, so at most one stays
    // highlighted through here.
    if (Button* before = hovered_.get(); before && before != hovered) before->hovered_ = false;
    if (hovered) hovered->hovered_ = true;
    hovered_ = hovered;
}

Button* UISystem::focused() const { return focused_.get(); }
bool UISystem::focusShown() const { return focusShown_ && focused_.get(); }

// Lists each interactable button once, with the rectangle of its first raycast target in draw
// order. It then drops those whose centre does not lead back to them, such as buttons under an
// open panel that takes the pointer.
std::vector<UISystem::Pressable> UISystem::Pressables() const {
    std::vector<Pressable> out;
    for (const Drawn& d : Layout()) {
        if (!d.graphic->raycastTarget) continue;
        Button* button = nullptr;
        Component* handler = nullptr;
        FindTargets(d.graphic->gameObject(), button, handler);
        if (!button || !button->IsInteractable()) continue;
        if (std::any_of(out.begin(), out.end(), [button](const Pressable& p) { return p.button == button; }))
            continue;
        out.push_back({button, d.screen});
    }
    std::erase_if(out, [this](const Pressable& p) {
        Graphic* top = Raycast({p.screen.x + p.screen.width / 2, p.screen.y + p.screen.height / 2});
        Button* button = nullptr;
        Component* handler = nullptr;
        if (top) FindTargets(top->gameObject(), button, handler);
        return button != p.button;
    });
    return out;
}

void UISystem::Navigate() {
    // The mouse or a finger takes over: the ring goes until the pad is used again.
    if (!Input::pointerActions().empty() || Input::touchCount() > 0) focusShown_ = false;
    Vector2 direction;
    // If several directions go down in one frame, the last test that holds wins.
    if (Input::GetGamepadButtonDown(GamepadButton::DPadUp)) direction = {0, 1};
    if (Input::GetGamepadButtonDown(GamepadButton::DPadDown)) direction = {0, -1};
    if (Input::GetGamepadButtonDown(GamepadButton::DPadLeft)) direction = {-1, 0};
    if (Input::GetGamepadButtonDown(GamepadButton::DPadRight)) direction = {1, 0};
    // A flick of the stick moves once; it must come back to the middle before the next. It moves a
    // ring already shown only: in play the stick steers, and the ring does not come up for that.
    const Vector2 stick = Input::gamepadLeftStick();
    // The gap between 0.6 and 0.3 keeps a stick resting near one limit from firing again and
    // again: at 0.45 nothing changes either way.
    if (stick.magnitude() > 0.6f && stickCentred_) {
        stickCentred_ = false;
        if (focusShown())
            direction = std::abs(stick.x) > std::abs(stick.y) ? Vector2(stick.x > 0 ? 1.f : -1.f, 0)
                                                              : Vector2(0, stick.y > 0 ? 1.f : -1.f);
    } else if (stick.magnitude() < 0.3f) {
        stickCentred_ = true;
    }
    const bool press = Input::GetGamepadButtonDown(GamepadButton::A);
    const bool start = Input::GetGamepadButtonDown(GamepadButton::Start);
    if (direction == Vector2() && !press && !start) return;
    const std::vector<Pressable> all = Pressables();
    if (start) {
        // The names are tried in their listed order, and the first one with a pressable button is
        // clicked. If none matches, Start goes on to act on the focus like the other buttons.
        for (const std::string& name : startTargets_)
            for (const Pressable& p : all)
                if (p.button->gameObject().name == name) {
                    world_.Invoke(*p.button, "onClick", [b = p.button] { b->Click(); });
                    return;
                }
    }
    // Focus counts only if its button can be pressed now; one that has been covered, disabled or
    // destroyed makes the focus start afresh.
    const bool inFocus = std::any_of(all.begin(), all.end(),
                                     [this](const Pressable& p) { return p.button == focused_.get(); });
    if (!inFocus) {
        // The first press of the pad shows where the focus starts: the button nearest the top left.
        focused_ = nullptr;
        const Pressable* first = nullptr;
        // The y axis points up, so y + height is the top edge. Tops within half a pixel count as
        // one row, where the smaller x wins: tops of 700 and 700.3 at x 40 and 300 give the one at
        // 40.
        for (const Pressable& p : all)
            if (!first || p.screen.y + p.screen.height > first->screen.y + first->screen.height + 0.5f ||
                (std::abs(p.screen.y + p.screen.height - first->screen.y - first->screen.height) <= 0.5f &&
                 p.screen.x < first->screen.x))
                first = &p;
        if (first) focused_ = first->button;
        focusShown_ = first != nullptr;
        // This press is used up by placing the ring, so A does not click a button the player had
        // not yet seen marked.
        return;
    }
    if (press && focusShown_) {
        Button* b = focused_.get();
        world_.Invoke(*b, "onClick", [b] { b->Click(); });
        return;
    }
    // With the ring hidden, A ends up here and only brings it back; the next A clicks.
    focusShown_ = true;
    if (direction != Vector2()) MoveFocus(direction, all);
}

// The nearest button on that side, straight ahead counting more than off to the side.
void UISystem::MoveFocus(Vector2 direction, const std::vector<Pressable>& all) {
    const Pressable* from = nullptr;
    for (const Pressable& p : all)
        if (p.button == focused_.get()) from = &p;
    if (!from) return;
    auto centre = [](const Rect& r) { return Vector2(r.x + r.width / 2, r.y + r.height / 2); };
    const Vector2 here = centre(from->screen);
    const Pressable* best = nullptr;
    float bestScore = 0;
    for (const Pressable& p : all) {
        if (&p == from) continue;
        const Vector2 d = centre(p.screen) - here;
        const float ahead = d.x * direction.x + d.y * direction.y;
        // Leaves out buttons behind or level with the current one, so a move always makes headway
        // in its direction.
        if (ahead <= 0.5f) continue;
        const float aside = std::abs(d.x * direction.y - d.y * direction.x);
        // Moving right, a button 100 ahead and 40 aside scores 180 and loses to one 150 straight
        // ahead, which scores 150.
        const float score = ahead + 2 * aside;
        if (!best || score < bestScore) {
            best = &p;
            bestScore = score;
        }
    }
    // With nothing on that side the focus stays where it is.
    if (best) focused_ = best->button;
}

void UISystem::DrawFocus(Batch2D& batch) {
    if (!focusShown()) return;
    // Searching the pressable list also gives the current rectangle, and leaves the ring out while
    // the focused button is covered or not interactable.
    for (const Pressable& p : Pressables()) {
        if (p.button != focused_.get()) continue;
        const float scale = std::max(1.0f, float(Screen::height()) / 720.0f);
        const float w = 4 * scale, pad = 3 * scale;
        const Rect r = TopLeft(p.screen);
        // x0 and y0 are the outer edges of the top and left strips, x1 and y1 the inner edges of
        // the other two, hence the added w in the lengths. At 1080 high the strips are 6 pixels
        // thick and stand 4.5 off the button.
        const float x0 = r.x - pad - w, y0 = r.y - pad - w, x1 = r.x + r.width + pad,
                    y1 = r.y + r.height + pad;
        const Color ring(1.0f, 0.85f, 0.2f, 1);
        const Sprite edge{SpriteShape::Square};
        DrawSprite(batch, edge, {x0, y0, x1 - x0 + w, w}, 0, ring);
        DrawSprite(batch, edge, {x0, y1, x1 - x0 + w, w}, 0, ring);
        DrawSprite(batch, edge, {x0, y0, w, y1 - y0 + w}, 0, ring);
        DrawSprite(batch, edge, {x1, y0, w, y1 - y0 + w}, 0, ring);
        return;
    }
}

void UISystem::GUI() {
    const auto& actions = Input::pointerActions();
    if (actions.empty()) return;
    const float h = float(Screen::height());
    // Held before this frame's first press or release: the opposite of that action.
    bool held = Input::GetMouseButton(0);
    for (const PointerAction& a : actions)
        if (a.button == 0 && a.kind != PointerAction::Kind::Move) {
            held = a.kind == PointerAction::Kind::Up;
            break;
        }
    for (const PointerAction& a : actions) {
        if (a.button != 0) continue;
        GuiEvent e;
        e.button = a.button;
        // Events measure y from the top: on a screen 720 high, 700 becomes 20.
        e.mousePosition = {a.position.x, h - a.position.y};
        if (a.kind == PointerAction::Kind::Down) {
            e.type = GuiEventType::MouseDown;
            held = true;
        } else if (a.kind == PointerAction::Kind::Up) {
            e.type = GuiEventType::MouseUp;
            held = false;
        } else {
            // Moves count as drags while the button is down.
            if (!held) continue;
            e.type = GuiEventType::MouseDrag;
        }
        const auto& list = world_.guiBehaviours();
        // The count is taken beforehand and the list is read by index, so behaviours added by an
        // OnGUI call wait for the next event. Empty slots are skipped.
        for (size_t i = 0, n = list.size(); i < n; ++i) {
            Behaviour* b = list[i];
            if (!b || !b->isActiveAndEnabled()) continue;
            world_.Invoke(*b, "OnGUI", [&] { b->OnGUI(e); });
        }
    }
}

void UISystem::Render() {
    if (!Window::Current()) return;
    TextRasterizer::Instance().Tick();
    // Made on first use and again after ReleaseGpu has dropped it.
    if (!batch_) batch_ = std::make_unique<Batch2D>();
    batch_->Begin(Screen::width(), Screen::height());
    // The layout the occluders were made from, when the renderer asked for them this frame.
    const std::vector<Drawn>& layout = frameLayoutAt_ == world_.time().frameCount ? layout_ : Layout();
    // Cleared so that another Render in the same frame checks the layout again.
    frameLayoutAt_ = -1;
    for (const Drawn& d : layout) {
        d.graphic->Draw(*batch_, TopLeft(d.screen), d.graphic->rectTransform().scaleFactor(),
                        TintOf(*d.graphic));
    }
    DrawFocus(*batch_);
    if (statsVisible) DrawStats(*batch_);
    batch_->End();
}

void UISystem::DrawStats(Batch2D& batch) {
    const RenderStats& s = RenderSystem::stats();
    double now = world_.time().realtimeSinceStartup;
    // Twice a second, so the numbers can be read and the label is not redrawn every frame.
    if (statsText_.empty() || now - statsAt_ >= 0.5) {
        statsText_ = fmt::format(
            "{:.0f} fps   {:.2f} ms\ndraw calls {}\ntriangles {}\nobjects {}\nrender scale {:.2f}{} ({}×{})",
            s.fps, s.frameMs, s.drawCalls, s.triangles, s.objects, s.renderScale,
            RenderScale::Current().automatic ? " auto" : "", s.sceneWidth, s.sceneHeight);
        statsAt_ = now;
    }
    const float scale = std::max(1.0f, float(Screen::height()) / 720.0f);
    TextStyle style;
    style.text = statsText_;
    // Sized by the window's height but never below 18: 1080 gives 27. The text stays the same
    // between updates, so Render finds the picture in its cache.
    style.pixelSize = int(18 * scale);
    style.color = TextRasterizer::Pack(Color(0.9f, 1.0f, 0.9f, 1));
    auto pic = TextRasterizer::Instance().Render(style);
    if (!pic) return;
    // In the lower right corner, where the scenes keep no counters: health bars and coin labels sit
    // at the top and the joystick in the lower left.
    const float pad = 10 * scale, margin = 12 * scale;
    // The panel is the picture plus a pad on both sides, set in by the margin: 1280 wide with a
    // 200 pixel picture at scale 1 gives x = 1280 - 200 - 20 - 12 = 1048.
    const float x = float(Screen::width()) - float(pic->width()) - 2 * pad - margin;
    const float y = float(Screen::height()) - float(pic->height()) - 2 * pad - margin;
    DrawSprite(batch, Sprite{SpriteShape::RoundedRect},
               {x, y, float(pic->width()) + 2 * pad, float(pic->height()) + 2 * pad}, scale * 10,
               Color(0.05f, 0.07f, 0.1f, 0.72f));
    // Drawn at the picture's own pixel size, so the text is not resampled to another scale.
    batch.Quad(*pic, x + pad, y + pad, x + pad + float(pic->width()), y + pad + float(pic->height()), 0, 0, 1,
               1, Color::white());
}

void UISystem::ReleaseGpu() { batch_.reset(); }

// With no current world, or a world without this subsystem, the pointer counts as over nothing.
bool EventSystem::IsPointerOverGameObject() {
    World* w = World::CurrentOrNull();
    UISystem* ui = w ? w->GetSubsystem<UISystem>() : nullptr;
    return ui && ui->IsPointerOver();
}

namespace {
// The constant exists for its initialiser, which registers the module and the locator during
// static initialisation.
const bool kRegistered = [] {
    EngineModules::Register({"ui", EngineModules::Rank::UI, [](World& w) { w.AddSubsystem<UISystem>(w); }});
    // Scripted clicks land on the middle of a UI element, or where a world object appears on screen.
    InputScript::SetLocator([](GameObject& g) -> std::optional<Vector2> {
        if (auto* rt = g.GetComponent<RectTransform>()) return rt->screenRect().center();
        if (Camera* cam = Camera::main()) {
            Vector3 p = cam->WorldToScreenPoint(g.transform().position());
            // A point behind the camera has no place on screen to click, so it falls through to no
            // position.
            if (p.z > 0) return Vector2(p.x, p.y);
        }
        return std::nullopt;
    });
    return true;
}();
}  // namespace
