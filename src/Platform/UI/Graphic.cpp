/*
 * Gives a graphic its RectTransform, on Awake or whenever it is asked for.
 */
#include "Platform/UI/Graphic.h"

#include "Platform/Core/GameObject.h"

REGISTER_COMPONENT(Graphic);

RectTransform& Graphic::rectTransform() {
    if (auto* r = GetComponent<RectTransform>()) return *r;
    return gameObject().AddComponent<RectTransform>();
}

void Graphic::Awake() { rectTransform(); }
