/*
 * Flies a picture over the interface from a world object's place on screen to a target element.
 * Start turns both ends into canvas units measured from the holder's corner and creates the
 * picture; Update moves it and destroys it on landing. If Start gives up early, flyer_ stays empty
 * and the other methods do nothing.
 */
#include "Scripts/Common/UIFlyTo.h"

#include <algorithm>

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"

REGISTER_COMPONENT(UIFlyTo);

void UIFlyTo::Start() {
    GameObject* holder = GameObject::Find(CanvasPath);
    GameObject* target = TargetPath.empty() ? nullptr : GameObject::Find(TargetPath);
    Camera* camera = Camera::main();
    auto* holderRect = holder ? holder->GetComponent<RectTransform>() : nullptr;
    Canvas* canvas = holderRect ? holderRect->canvas() : nullptr;
    auto* targetRect = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!canvas || !targetRect || !camera) return;
    const Vector3 screen = camera->WorldToScreenPoint(transform().position() + Vector3(0, Height, 0));
    // The point is level with the camera or behind it, so it has no usable place on screen.
    if (screen.z <= 0) return;
    // Places are kept from the holder's lower left corner, where the picture is anchored.
    const float scale = canvas->scaleFactor();
    const Vector2 corner = holderRect->canvasRect().min();
    // At scale 2 with the corner at (10, 20), screen point (400, 300) becomes (200, 150) and then
    // (190, 130).
    from_ = Vector2(screen.x / scale, screen.y / scale) - corner;
    to_ = targetRect->canvasRect().center() - corner;

    GameObject& g = GameObject::Create("FlyingCoin", &holder->transform());
    auto& rt = g.AddComponent<RectTransform>();
    rt.Place({0, 0}, from_, {Size, Size});
    auto& image = g.AddComponent<Image>();
    image.sprite = Sprite;
    image.color = Tint;
    image.raycastTarget = false;
    flyer_ = &g;
}

void UIFlyTo::Update() {
    if (!flyer_) return;
    elapsed_ += ::Time::deltaTime();
    // A Time of 0 or less lands on the first update.
    const float t = Time > 0 ? std::min(1.0f, elapsed_ / Time) : 1.0f;
    // Eases in, so the coin leaves the bite slowly and lands quickly, with a small arc up.
    const float e = t * t;
    Vector2 at = from_ + (to_ - from_) * e;
    // The arc adds nothing at either end and 15 units at its peak, t = 0.5.
    at.y += 60 * t * (1 - t);
    if (auto* rt = flyer_->GetComponent<RectTransform>()) rt->anchoredPosition = at;
    if (t >= 1) {
        Destroy(*flyer_);
        flyer_ = nullptr;
    }
}

void UIFlyTo::OnDestroy() {
    // The picture is a child of the holder, so it would outlive this object.
    if (flyer_) Destroy(*flyer_);
}
