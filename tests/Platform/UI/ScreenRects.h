#pragma once
// Checks on a laid-out interface in screen pixels, with half a pixel allowed for rounding.
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/RectTransform.h"

// Every object below root with a component T, hidden ones included.
template <class T>
void CollectBelow(Transform& root, std::vector<T*>& out) {
    if (T* c = root.gameObject().GetComponent<T>()) out.push_back(c);
    for (int i = 0; i < root.childCount(); ++i) CollectBelow(*root.GetChild(i), out);
}

// Whether the two share more than `slack` pixels across and down.
inline bool RectsOverlap(const Rect& a, const Rect& b, float slack = 0.5f) {
    return a.x < b.x + b.width - slack && b.x < a.x + a.width - slack && a.y < b.y + b.height - slack &&
           b.y < a.y + a.height - slack;
}

inline bool RectInside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}
