#pragma once
// Components the data tests load, clone and bind to.
#include <string>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/EventBinding.h"
#include "Platform/Data/Reflect.h"

enum class Mood { Calm, Angry = 5, Afraid };
REFLECT_ENUM(Mood, Calm, Angry, Afraid);

// A record of templates, shaped like a soldier type's set.
struct Loadout {
    Ref<GameObject> Avatar;
    Ref<GameObject> Bullet;
    Ref<GameObject> BulletBoom;
    int count = 1;
    static void Reflect(Fields<Loadout>& f) {
        f("Avatar", &Loadout::Avatar)("Bullet", &Loadout::Bullet)("BulletBoom", &Loadout::BulletBoom)(
            "count", &Loadout::count);
    }
};

class Probe : public Behaviour {
public:
    int value = 7;
    int awakeValue = -1;
    int hits = 0, pings = 0;
    std::string said;
    float scaled = 0;
    void Awake() override { awakeValue = value; }
    void Hit(int n) { hits += n; }
    void Say(const std::string& s) { said = s; }
    void Ping() { ++pings; }
    void Scale(float f) { scaled = f; }
    void Fail() { throw std::runtime_error("out of ammo"); }
    static void Reflect(Fields<Probe>& f) {
        f("value", &Probe::value);
        f.Method("Hit", &Probe::Hit).Method("Say", &Probe::Say).Method("Ping", &Probe::Ping);
        f.Method("Scale", &Probe::Scale).Method("Fail", &Probe::Fail);
    }
};

class Kinds : public Behaviour {
public:
    bool flag = false;
    int count = 42;
    float speed = 1.5f;
    std::string label = "none";
    Mood mood = Mood::Afraid, moodByNumber = Mood::Calm;
    Vector2 offset{9, 9};
    Vector3 point{7, 7, 7};
    Quaternion turn;
    Color tint, hexTint;
    Ref<GameObject> self, child, sibling, prefab;
    Ref<Probe> probe, prefabProbe;
    Ref<Transform> childTransform;
    std::vector<int> numbers{5};
    std::vector<bool> flags;
    std::vector<std::string> names;
    std::vector<Vector3> points;
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Probe>> probes;
    std::vector<Mood> moods;
    Loadout loadout;
    std::vector<Loadout> loadouts;
    EventBinding onClick;
    std::vector<EventBinding> bindings;

    static void Reflect(Fields<Kinds>& f) {
        f("flag", &Kinds::flag)("count", &Kinds::count)("speed", &Kinds::speed)("label", &Kinds::label);
        f("mood", &Kinds::mood)("moodByNumber", &Kinds::moodByNumber)("offset", &Kinds::offset)(
            "point", &Kinds::point);
        f("turn", &Kinds::turn)("tint", &Kinds::tint)("hexTint", &Kinds::hexTint);
        f("self", &Kinds::self)("child", &Kinds::child)("sibling", &Kinds::sibling)("prefab", &Kinds::prefab);
        f("probe", &Kinds::probe)("prefabProbe", &Kinds::prefabProbe)("childTransform",
                                                                      &Kinds::childTransform);
        f("numbers", &Kinds::numbers)("flags", &Kinds::flags)("names", &Kinds::names)("points",
                                                                                      &Kinds::points);
        f("objects", &Kinds::objects)("probes", &Kinds::probes)("moods", &Kinds::moods);
        f("loadout", &Kinds::loadout)("loadouts", &Kinds::loadouts)("onClick", &Kinds::onClick)(
            "bindings", &Kinds::bindings);
    }
};

// A small hierarchy: Grunt lists only its own field, Elite none at all.
class BaseUnit : public Behaviour {
public:
    int hp = 10;
    static void Reflect(Fields<BaseUnit>& f) { f("hp", &BaseUnit::hp); }
};
class Grunt : public BaseUnit {
public:
    float speed = 2;
    static void Reflect(Fields<Grunt>& f) { f("speed", &Grunt::speed); }
};
class Elite : public Grunt {};
