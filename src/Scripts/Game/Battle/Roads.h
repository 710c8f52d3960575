#pragma once
// Lays the Train stage's track: keeps 8 road segments (and change-rail pieces) ahead of the train, end
// to end along z, and removes those far behind it. A swipe left or right (or the keys A and D) lays a
// change-rail piece in front of the train, whose curved rail leads it into the next lane.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class Roads : public Behaviour {
public:
    enum class SlideVector { NullVector = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

    static constexpr float DisposeDist = 100;
    static inline Ref<Roads> Inst;

    float OffsetTime = 0.1f;
    float SlidingDistance = 80;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnGUI(const GuiEvent& e) override;

    void CreateRoads();
    void CreateRoad();
    // A copy of a random road template under this object, or none.
    GameObject* GetRandomRoad();
    void CreateChangeRail(const Ref<GameObject>& templ);

    // The swipe direction of a window: a = first.x - x (left positive), b = first.y - y (up positive).
    static SlideVector Classify(float a, float b, float d);

    float curZ() const { return _curZ; }
    SlideVector currentVector() const { return _currentVector; }

    static void Reflect(Fields<Roads>& f) {
        f("OffsetTime", &Roads::OffsetTime)("SlidingDistance", &Roads::SlidingDistance);
    }

private:
    void OnDrag(Vector2 position);
    void Act(SlideVector v);

    float _curZ = 0;
    double _time = 0;
    Vector2 _touchFirst;
    Vector2 _touchSecond;
    SlideVector _currentVector = SlideVector::NullVector;
    float _timer = 0;
};

REFLECT_ENUM(Roads::SlideVector, NullVector, Up, Down, Left, Right);
