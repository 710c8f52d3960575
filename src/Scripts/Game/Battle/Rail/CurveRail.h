#pragma once
// A curved rail piece: the children of its child "Curve", in child order, are the curve points, and
// each consecutive pair is one section the train steers by. The points are expected in increasing z.
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Scripts/Game/Battle/Rail/Line.h"

class CurveRail : public Behaviour {
public:
    std::vector<Ref<Transform>> Curves;
    std::vector<Line> Lines;

    void Start() override;
    // Rebuilds Curves and Lines from the child "Curve".
    void Build();
    // The last section spanning pos.z, or none.
    const Line* Project(Vector3 pos) const;

    static void Reflect(Fields<CurveRail>&) {}
};
