#pragma once
// A picture that flies from where this object stands in the world to a place on the interface when
// the object appears: a coin from a bitten person to the coin counter. The picture is made under the
// interface element at CanvasPath (the heads-up display, so that panels shown later cover it) and aims
// at the centre of the element at TargetPath; it is gone after Time seconds, or with this object. A
// scene without either path shows nothing.
#include <string>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"
#include "Platform/Render/Sprite.h"

class UIFlyTo : public Behaviour {
public:
    std::string CanvasPath = "/Canvas";
    std::string TargetPath;
    SpriteShape Sprite = SpriteShape::Coin;
    Color Tint = Color(1, 1, 1, 1);
    float Size = 44;      // canvas units
    float Time = 0.7f;    // seconds of game clock
    float Height = 1.2f;  // metres above this object the flight starts

    static void Reflect(Fields<UIFlyTo>& f) {
        f("CanvasPath", &UIFlyTo::CanvasPath)("TargetPath", &UIFlyTo::TargetPath)("Sprite", &UIFlyTo::Sprite);
        f("Color", &UIFlyTo::Tint)("Size", &UIFlyTo::Size)("Time", &UIFlyTo::Time);
        f("Height", &UIFlyTo::Height);
    }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The picture in flight, none before it starts and after it lands.
    GameObject* flyer() const { return flyer_.get(); }

private:
    Ref<GameObject> flyer_;
    Vector2 from_, to_;
    float elapsed_ = 0;
};
