/*
 * Splits a rail piece into straight sections and finds the one that spans a given z.
 */
#include "Scripts/Game/Battle/Rail/CurveRail.h"

REGISTER_COMPONENT(CurveRail);

void CurveRail::Start() { Build(); }

void CurveRail::Build() {
    Curves.clear();
    Lines.clear();
    Transform* curve = transform().Find("Curve");
    if (!curve) return;
    for (Transform* point : curve->children()) Curves.emplace_back(point);
    for (size_t k = 1; k < Curves.size(); ++k) Lines.emplace_back(Curves[k - 1], Curves[k]);
}

const Line* CurveRail::Project(Vector3 pos) const {
    const Line* found = nullptr;
    // There is no early exit, so a z exactly on the joint of two sections selects the later one.
    for (const Line& line : Lines)
        if (line.P0 && line.P1 && line.ContainsProject(pos)) found = &line;
    return found;
}
