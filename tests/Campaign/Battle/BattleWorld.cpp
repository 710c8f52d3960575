/*
 * Gives a bar object a sprite renderer of the given width.
 */
#include "BattleWorld.h"

#include "Platform/Render/SpriteRenderer.h"

void AddBarSprite(GameObject& bar, float width) {
    auto& sprite = bar.AddComponent<SpriteRenderer>();
    sprite.sprite.size = {width, 0.15f};
}
