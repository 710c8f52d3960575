/*
 * Spawns civilians at rescue points on a randomised timer. Once the due time has passed, a physics
 * step branches on whether a TrainAI exists; both branches choose among Points at random and end
 * in CreatePeople, which clones a random template and gives it its walking behaviour. Entries of
 * Points can be empty references, so they are tested before use.
 */
#include "Scripts/Game/Battle/People/CreatePeoples.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Data/Instantiate.h"
#include "Scripts/Game/Battle/People/PeopleAI.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/PrefabList.h"

REGISTER_COMPONENT(CreatePeoples);

namespace {
// A rescue point counts for the train once it lies further ahead than this.
constexpr float kAheadOfTrain = 3;

bool Ahead(const Ref<GameObject>& point, float trainZ) {
    const GameObject* p = point.get();
    return p && p->transform().position().z - trainZ > kAheadOfTrain;
}
}  // namespace

void CreatePeoples::Start() {
    Inst = this;
    _born = transform().Find("Born");
    _deadFxs = transform().Find("DeadFxs");
}

void CreatePeoples::FixedUpdate() {
    if (_time > Time::time()) return;
    if (TrainAI* train = TrainAI::Inst.get())
        SpawnAheadOf(train->transform());
    else
        SpawnAtAnyPoint();
}

float CreatePeoples::NextPause() const { return Random::Range(CreateTime * 0.5f, CreateTime); }

void CreatePeoples::SpawnAtAnyPoint() {
    // The timer is set before the checks, so an empty list or a vanished point costs a whole pause
    // instead of a retry on the next step.
    _time = Time::time() + NextPause();
    if (Points.empty()) return;
    if (GameObject* point = Points[size_t(Random::Range(0, int(Points.size())))].get())
        CreatePeople(point->transform().position());
}

void CreatePeoples::SpawnAheadOf(const Transform& train) {
    // Counted, then walked to the chosen one: no list is built per step.
    const float trainZ = train.position().z;
    int candidates = 0;
    for (const Ref<GameObject>& p : Points) candidates += Ahead(p, trainZ) ? 1 : 0;
    // Leaves the timer alone, so the search repeats each physics step until some point lies far
    // enough ahead.
    if (candidates == 0) return;
    _time = Time::time() + NextPause();
    int pick = Random::Range(0, candidates);
    for (const Ref<GameObject>& p : Points) {
        // Ahead is tested first, so pick counts down over qualifying points only: with pick at 1,
        // the first match lowers it to 0 and is skipped, and the second is used.
        if (!Ahead(p, trainZ) || pick-- > 0) continue;
        CreatePeople(p->transform().position());
        return;
    }
}

GameObject* CreatePeoples::CreatePeople(Vector3 pos) {
    PrefabList* prefabs = PrefabList::Inst.get();
    if (!prefabs || prefabs->Peoples.empty()) {
        Log::Error("");
        return nullptr;
    }
    GameObject* prefab = prefabs->Peoples[size_t(Random::Range(0, int(prefabs->Peoples.size())))].get();
    if (!prefab) {
        Log::Error("");
        return nullptr;
    }
    GameObject& people = Instantiate(*prefab);
    people.transform().SetParent(_born.get(), true);
    people.transform().SetPosition(pos);
    people.AddComponent<PeopleAI>();
    return &people;
}
