#include "InfectionWorld.h"

#include "Platform/Data/Reflect.h"

// Puts a person down on the ground at once, as a navigation agent snaps onto the walkable surface.
class TestGround : public Behaviour {
public:
    void Update() override {
        Vector3 p = transform().position();
        if (p.y != 0) transform().SetPosition({p.x, 0, p.z});
    }
};
REGISTER_COMPONENT(TestGround);
