/*
 * Keeps track laid around the train and turns player input into lane changes. The physics step
 * drops children left more than DisposeDist behind, then lays new segments at the running end
 * _curZ; without a train it does neither. Keys polled per frame and drags classified as swipes
 * meet in CreateChangeRail, which refuses while the train is on a curved piece or within a second
 * of the last accepted request. Change-rail pieces are children too, so they fill places in
 * kRoadCount and go by the same distance test.
 */
#include "Scripts/Game/Battle/Roads.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Render/Renderer.h"
#include "Platform/UI/GuiEvent.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/PrefabList.h"

REGISTER_COMPONENT(Roads);

namespace {

constexpr int kRoadCount = 8;
// The lanes' outer edges: no lane change beyond them.
constexpr float kLeftEdge = -9;
constexpr float kRightEdge = 9;

// A missing PrefabList gives an empty reference, which CreateChangeRail logs, so callers need no
// check of their own.
Ref<GameObject> Template(Ref<GameObject> PrefabList::*field) {
    PrefabList* prefabs = PrefabList::Inst.get();
    return prefabs ? prefabs->*field : Ref<GameObject>();
}

}  // namespace

void Roads::Start() {
    Inst = this;
    // Lane changes are open from the start: CreateChangeRail refuses only while _time lies in the
    // future.
    _time = Time::timeAsDouble();
}

void Roads::FixedUpdate() {
    TrainAI* train = TrainAI::Inst.get();
    if (!train) {
        Log::Error("");
        return;
    }
    const float trainZ = train->transform().position().z;
    // The test is strict: with the train at z = 250, a child at 149 goes and one at 150 stays.
    for (Transform* child : transform().children())
        if (child->position().z + DisposeDist < trainZ) Destroy(child->gameObject());
    CreateRoads();
}

// Children destroyed this step still count: the refill comes on the next step.
void Roads::CreateRoads() {
    // Change-rail pieces can push the count above kRoadCount; n is then negative and the loop lays
    // nothing.
    const int n = kRoadCount - transform().childCount();
    for (int i = 0; i < n; ++i) CreateRoad();
}

void Roads::CreateRoad() {
    GameObject* road = GetRandomRoad();
    if (!road) return;
    const Collider* collider = road->GetComponent<Collider>();
    if (!collider) return;
    // The end moves before the segment is placed: lengths 30 and 50 put the first two at z = 30
    // and z = 80. Removing segments does not move it back.
    _curZ += collider->bounds().size().z;
    road->transform().SetLocalRotation(Quaternion::identity());
    road->transform().SetLocalPosition({0, 0, _curZ});
}

GameObject* Roads::GetRandomRoad() {
    PrefabList* prefabs = PrefabList::Inst.get();
    if (!prefabs || prefabs->Roads.empty()) {
        Log::Error("");
        return nullptr;
    }
    const Ref<GameObject>& templ = prefabs->Roads[size_t(Random::Range(0, int(prefabs->Roads.size())))];
    if (!templ) {
        Log::Error("");
        return nullptr;
    }
    GameObject& road = Instantiate(*templ);
    road.transform().SetParent(&transform(), true);
    return &road;
}

void Roads::Update() {
    const TrainAI* train = TrainAI::Inst.get();
    if (!train) return;
    const float x = train->transform().position().x;
    // A wins over D: while it is held, D is not looked at, even when the train is already at the
    // left edge.
    if (Input::GetKey("A")) {
        if (x > kLeftEdge) CreateChangeRail(Template(&PrefabList::LeftRail));
        return;
    }
    if (Input::GetKey("D") && x < kRightEdge) CreateChangeRail(Template(&PrefabList::RightRail));
}

void Roads::CreateChangeRail(const Ref<GameObject>& templ) {
    TrainAI* train = TrainAI::Inst.get();
    if (!train || train->IsTurning()) return;
    const double now = Time::timeAsDouble();
    if (_time > now) {
        Log::Info("time");
        return;
    }
    // Set before the template check, so a held key with no template logs that error once a second
    // instead of once a frame.
    _time = now + 1;
    if (!templ) {
        Log::Error("");
        return;
    }
    GameObject& piece = Instantiate(*templ);
    piece.transform().SetParent(&transform(), true);
    const Renderer* renderer = piece.GetComponent<Renderer>();
    if (!renderer) return;
    const Vector3 at = train->transform().position();
    const Vector3 own = piece.transform().position();
    // The piece's own x serves as an offset from the train, and its rendered length as the
    // distance ahead. A train at x = 3, z = 40 and a piece with x = -1.5 and length 20 give x =
    // 1.5, z = 60.
    piece.transform().SetPosition(at + Vector3(own.x, 0, renderer->bounds().size().z));
}

// Compares the sum and difference of the two shifts with d, so no angle is needed. With d = 80,
// (100, 0) is Left and (0, 100) is Up, while (100, 100) has a difference of 0 and gives
// NullVector. The tests are strict: (80, 0) is still no swipe.
Roads::SlideVector Roads::Classify(float a, float b, float d) {
    if (a - b > d && a + b > -d) return SlideVector::Left;
    if (b - a > d && a + b < -d) return SlideVector::Right;
    if (b - a > d && a + b > d) return SlideVector::Up;
    if (a - b > d && a + b < -d) return SlideVector::Down;
    return SlideVector::NullVector;
}

void Roads::OnGUI(const GuiEvent& e) {
    switch (e.type) {
        case GuiEventType::MouseDown:
            _touchFirst = e.mousePosition;
            break;
        case GuiEventType::MouseDrag:
            OnDrag(e.mousePosition);
            break;
        case GuiEventType::MouseUp:
            // Lets the next press swipe the same way again, since OnDrag ignores a direction equal
            // to _currentVector.
            _currentVector = SlideVector::NullVector;
            break;
    }
}

void Roads::OnDrag(Vector2 position) {
    _touchSecond = position;
    _timer += Time::deltaTime();
    // The time grows by one frame per drag event: at 0.016 s a frame and the default OffsetTime,
    // the seventh event is the first to be classified.
    if (_timer <= OffsetTime) return;
    const SlideVector v = Classify(_touchFirst.x - position.x, _touchFirst.y - position.y, SlidingDistance);
    // Holding on in the direction already taken does nothing more, and keeps the window open.
    if (v != SlideVector::NullVector && v == _currentVector) return;
    Act(v);
    // A window without a clear direction restarts as well, so a slow drag does not add up to a
    // swipe: the distance must be covered within one window.
    _timer = 0;
    _touchFirst = _touchSecond;
}

void Roads::Act(SlideVector v) {
    const TrainAI* train = TrainAI::Inst.get();
    const float x = train ? train->transform().position().x : 0;
    switch (v) {
        case SlideVector::Left:
            Log::Info("Left");
            if (train && x > kLeftEdge) CreateChangeRail(Template(&PrefabList::LeftRail));
            break;
        case SlideVector::Right:
            Log::Info("right");
            if (train && x < kRightEdge) CreateChangeRail(Template(&PrefabList::RightRail));
            break;
        case SlideVector::Up:
            Log::Info("up");
            break;
        case SlideVector::Down:
            Log::Info("Down");
            break;
        case SlideVector::NullVector:
            return;
    }
    // Recorded even when CreateChangeRail refused the piece, so the same direction acts again only
    // after a release or a swipe another way.
    _currentVector = v;
}
