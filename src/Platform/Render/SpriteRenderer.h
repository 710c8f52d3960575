#pragma once
// A flat, two-sided picture in the world (health bars over heads): the sprite's size in local units,
// in the object's x–y plane.
#include "Platform/Render/Renderer.h"
#include "Platform/Render/Sprite.h"

class SpriteRenderer : public Renderer {
public:
    static constexpr const char* TypeName = "SpriteRenderer";

    Sprite sprite;
    Color color = Color::white();
    int sortingOrder = 0;  // higher draws over lower at the same place

    glm::mat4 QuadMatrix() const;
    Bounds bounds() const override;
    Kind kind() const override { return Kind::Sprite; }

    static void Reflect(Fields<SpriteRenderer>& f) {
        f("sprite", &SpriteRenderer::sprite)("color", &SpriteRenderer::color)("sortingOrder",
                                                                              &SpriteRenderer::sortingOrder);
    }
};
