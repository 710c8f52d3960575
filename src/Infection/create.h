#pragma once
// Places the day's population, civilians first and then police, one every 0.05 s at random spots
// of the square from -19 to 18, drops those that do not settle low enough, and tells the day
// manager how many it kept. The tables are indexed by the saved day.
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class create : public Behaviour {
public:
    std::vector<int> peopleCount;
    std::vector<int> policeCount;
    std::vector<Ref<GameObject>> people;

    void begin();

    static void Reflect(Fields<create>& f) {
        f("peopleCount", &create::peopleCount)("policeCount", &create::policeCount)("people",
                                                                                    &create::people);
        f.Method("begin", &create::begin);
    }

private:
    Routine waitCreatePeople(int day);
    // Drops one civilian or officer in and waits for it to settle; kept is false when it did not
    // come down (or there was no template to copy).
    Routine placeOne(bool officer, bool& kept);
};
