// ComponentCast answers as dynamic_cast does, also when classes take turns in its per-class table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/ComponentCast.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/TestWorld.h"

namespace {

// Not derived from Component, so getting here from a Component pointer means crossing to another
// base of the same object.
class Talker {
public:
    virtual ~Talker() = default;
    virtual std::string Say() const = 0;
};

class Plain : public Behaviour {};
// The Component part comes through Plain, the first base, and Talker is a second one, so a cast to
// Talker has to move the pointer.
class Loud : public Plain, public Talker {
public:
    int volume = 11;
    std::string Say() const override { return "loud"; }
};
// Talker first: its Component part does not start the object.
class Quiet : public Talker, public Behaviour {
public:
    std::string Say() const override { return "quiet"; }
};
// A Component that is no Behaviour, so casts to Behaviour must give null for it.
class Bare : public Component {};

TEST(ComponentCast, AnswersAsDynamicCastForEveryClassAndTarget) {
    TestWorld world;
    GameObject& g = GameObject::Create("g");
    // The order matters: the checks after the loop rely on Loud being at index 2 and Quiet at
    // index 3.
    std::vector<Component*> all = {&g.transform(), &g.AddComponent<Plain>(), &g.AddComponent<Loud>(),
                                   &g.AddComponent<Quiet>(), &g.AddComponent<Bare>()};
    // Several rounds, so that each class meets the table filled by the others.
    for (int round = 0; round < 3; ++round)
        for (Component* c : all) {
            SCOPED_TRACE(c->type().name);
            // Comparing addresses checks the pointer adjustment as well as the yes or no of the
            // cast.
            EXPECT_EQ(ComponentCast<Behaviour>(c), dynamic_cast<Behaviour*>(c));
            EXPECT_EQ(ComponentCast<Plain>(c), dynamic_cast<Plain*>(c));
            EXPECT_EQ(ComponentCast<Loud>(c), dynamic_cast<Loud*>(c));
            EXPECT_EQ(ComponentCast<Talker>(c), dynamic_cast<Talker*>(c));
            EXPECT_EQ(ComponentCast<Transform>(c), dynamic_cast<Transform*>(c));
        }
    EXPECT_EQ(ComponentCast<Talker>(all[2])->Say(), "loud");
    EXPECT_EQ(ComponentCast<Talker>(all[3])->Say(), "quiet");
    EXPECT_EQ(ComponentCast<Loud>(all[2])->volume, 11);
    // The null needs a type, as a bare nullptr gives the cast no source class.
    EXPECT_EQ(ComponentCast<Behaviour>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentCast, GetComponentFindsInterfacesAndSkipsWhatIsNot) {
    TestWorld world;
    GameObject& g = GameObject::Create("g");
    g.AddComponent<Bare>();
    Quiet& quiet = g.AddComponent<Quiet>();
    Loud& loud = g.AddComponent<Loud>();
    // Quiet was added before Loud, so it is the first match; Bare, added earlier still, must be
    // passed over.
    EXPECT_EQ(g.GetComponent<Talker>(), static_cast<Talker*>(&quiet));
    EXPECT_EQ(g.GetComponent<Plain>(), static_cast<Plain*>(&loud));
    EXPECT_EQ(g.GetComponents<Talker>().size(), 2u);
    // Quiet and Loud count; Bare and the transform do not.
    EXPECT_EQ(g.GetComponents<Behaviour>().size(), 2u);
}

}  // namespace
