/*
 * Turns the saved day into two head counts and places that many people in one coroutine. begin()
 * chooses the table index and starts waitCreatePeople, which awaits placeOne for one person at a
 * time and reports the total that stayed through the day manager's createOver.
 */
#include "Infection/create.h"

#include <string>

#include "Infection/InfectionCommon.h"
#include "Infection/gameManage.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/Resources.h"
#include "Platform/Storage/PlayerPrefs.h"

REGISTER_COMPONENT(create);

namespace {

// A table entry, or 0 where the table is too short for the day (a level's data fault).
int Entry(const std::vector<int>& table, int index) {
    if (index >= 0 && size_t(index) < table.size()) return table[size_t(index)];
    Log::Error("population table has no entry " + std::to_string(index));
    return 0;
}

}  // namespace

void create::begin() {
    int d = PlayerPrefs::GetInt("day");
    const int L = int(peopleCount.size());
    // Days past the end of the table draw an index from 4 up to the last one: with 10 entries, day
    // 12 plays as one of 4 to 9. The saved day itself is not changed.
    if (d >= L) {
        d = Random::Range(4, L);
        Log::Info(std::to_string(d));
    }
    StartRoutine(waitCreatePeople(d));
}

// The caller's kept must outlive the wait inside; it stays false on each early exit and turns true
// on the last line alone.
Routine create::placeOne(bool officer, bool& kept) {
    kept = false;
    const int x = Random::Range(-19, 19);
    const int z = Random::Range(-19, 19);
    const GameObject* original = nullptr;
    if (officer)
        original = Resources::Load<GameObject>("police");
    else if (!people.empty())
        original = people[size_t(Random::Range(0, int(people.size())))].get();
    if (!original) {
        Log::Error(officer ? "police: prefab null" : "people: prefab null");
        co_return;
    }
    GameObject& person = Instantiate(*original, Vector3(float(x), 0, float(z)), Quaternion::identity());
    Ref<GameObject> placed = person;
    Infection::Spawn("FX/Birth_fx", person.transform().position(), Quaternion::identity());
    Transform& t = person.transform();
    t.SetParent(&transform(), true);
    // Raised by 3, the person has to be at height 1 or lower after the wait, or it is dropped.
    t.SetPosition(t.position() + Vector3(0, 3, 0));
    t.SetEulerAngles(t.eulerAngles() + Vector3(0, float(Random::Range(0, 360)), 0));
    co_await WaitForSeconds(0.05f);
    // The person may have been destroyed during the wait; it then counts as not kept.
    if (!placed) co_return;
    if (placed->transform().position().y > 1.0f) {
        Destroy(*placed);
        co_return;
    }
    kept = true;
}

Routine create::waitCreatePeople(int d) {
    const int civilians = Entry(peopleCount, d);
    const int officers = Entry(policeCount, d);
    // Starts from the full number and loses one for each failure: 20 civilians and 5 officers with
    // 3 failures report 22.
    int count = civilians + officers;
    for (int i = 0; i < civilians; ++i) {
        bool kept = false;
        co_await placeOne(false, kept);
        if (!kept) --count;
    }
    for (int i = 0; i < officers; ++i) {
        bool kept = false;
        co_await placeOne(true, kept);
        if (!kept) --count;
    }
    if (gameManage* manager = Infection::DayManager()) manager->createOver(count);
}
