/*
 * Checks that loading scene text is all or nothing: a fault yields error lines and leaves no
 * objects behind. A table feeds one fault at a time to SceneFiles::LoadText and compares the exact
 * message, and a separate test puts several faults into one file. The remaining tests go through
 * SceneManager, where a scene that fails to load must leave the running one in place, and where
 * loaded templates must stay hidden, asleep and usable across scene changes.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/Resources.h"

namespace {

// One row of the table. The objects text is wrapped as {"objects": ...} before loading, so it must
// be a complete JSON array unless the syntax itself is the fault.
struct Fault {
    const char* label;
    const char* objects;  // the scene's object array
    const char* error;    // the one line expected after "x.json: "
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Fault. Failures then show the label instead of a dump of the struct.
void PrintTo(const Fault& c, std::ostream* os) { *os << c.label; }

class StrictLoad : public DataTest, public testing::WithParamInterface<Fault> {};

TEST_P(StrictLoad, OneFaultGivesItsLineAndNoObjects) {
    std::vector<std::string> errors;
    // Compared with the count after the load, so the check does not depend on what the fixture
    // already put into the world.
    size_t before = world.objects().size();
    auto roots =
        SceneFiles::LoadText(std::string("{\"objects\": ") + GetParam().objects + "}", "x.json", errors);
    EXPECT_FALSE(roots.has_value());
    // ElementsAre with a single element also fails on extra lines: one fault must not set off
    // follow-up errors.
    EXPECT_THAT(errors, testing::ElementsAre(std::string("x.json: ") + GetParam().error)) << GetParam().label;
    EXPECT_EQ(world.objects().size(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Data, StrictLoad,
    testing::Values(
        Fault{"wrong kind",
              R"([{}, {}, {}, {"components": [{"type": "Probe"}, {"type": "Grunt", "speed": "ten"}]}])",
              R"(/objects/3/components/1/speed: expected a number, got "ten")"},
        Fault{"unknown type", R"([{"components": [{"type": "Nope"}]}])",
              R"(/objects/0/components/0/type: unknown component type "Nope")"},
        Fault{"unknown field", R"([{"components": [{"type": "Probe", "valeu": 1}]}])",
              R"(/objects/0/components/0/valeu: Probe has no field "valeu")"},
        Fault{"inherited field misspelt", R"([{"components": [{"type": "Elite", "Hp": 1}]}])",
              R"(/objects/0/components/0/Hp: Elite has no field "Hp")"},
        Fault{
            "unknown object key", R"([{"nmae": "A"}])",
            R"(/objects/0/nmae: unknown key "nmae" (objects have name, tag, active, position, rotation, scale, components, children, template, devOnly))"},
        Fault{"integer too big", R"([{"components": [{"type": "Probe", "value": 3000000000}]}])",
              "/objects/0/components/0/value: expected an integer from -2147483648 to 2147483647, got "
              "3000000000"},
        Fault{"fraction for an integer", R"([{"components": [{"type": "Probe", "value": 1.5}]}])",
              "/objects/0/components/0/value: expected an integer from -2147483648 to 2147483647, got 1.5"},
        Fault{"short vector", R"([{"position": [1, 2]}])",
              "/objects/0/position: expected an array of 3 numbers, got an array"},
        Fault{
            "unknown enum name", R"([{"components": [{"type": "Kinds", "mood": "Sleepy"}]}])",
            R"(/objects/0/components/0/mood: expected Mood one of Calm, Angry, Afraid (or its number), got "Sleepy")"},
        Fault{
            "enum number not listed", R"([{"components": [{"type": "Kinds", "mood": 2}]}])",
            "/objects/0/components/0/mood: expected Mood one of Calm, Angry, Afraid (or its number), got 2"},
        Fault{"reference to nothing", R"([{"name": "A", "components": [{"type": "Kinds", "self": "/A/B"}]}])",
              R"(/objects/0/components/0/self: "/A/B" resolves to nothing: "/A" has no child "B")"},
        Fault{"reference without the component",
              R"([{"name": "A", "components": [{"type": "Kinds", "probe": "/A"}]}])",
              R"(/objects/0/components/0/probe: "/A" has no Probe)"},
        Fault{"relative reference above the top",
              R"([{"name": "A", "components": [{"type": "Kinds", "self": "../.."}]}])",
              R"(/objects/0/components/0/self: "../.." goes above the top of the file)"},
        Fault{
            "not a reference", R"([{"name": "A", "components": [{"type": "Kinds", "self": "A"}]}])",
            R"(/objects/0/components/0/self: "A" is not a reference: write "/A/B", "./Child", "../Sibling" or "@path/to/template")"},
        Fault{
            "duplicate names on a path",
            R"([{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}, {"components": [{"type": "Kinds", "self": "/A/B"}]}])",
            R"(/objects/1/components/0/self: "/A/B" is ambiguous: 2 children of "/A" are named "B")"},
        Fault{"missing template", R"([{"template": "Prefabs/none"}])",
              R"(/objects/0/template: no template "Prefabs/none" (Prefabs/none.json in the assets folder))"},
        Fault{
            "missing template reference",
            R"([{"components": [{"type": "Kinds", "prefab": "@Prefabs/none"}]}])",
            R"(/objects/0/components/0/prefab: no template "Prefabs/none" (Prefabs/none.json in the assets folder))"},
        Fault{
            "template path leaving the folder",
            R"([{"components": [{"type": "Kinds", "prefab": "@../secret"}]}])",
            R"(/objects/0/components/0/prefab: refused template path "../secret": ".." is refused: paths stay inside the assets folder)"},
        Fault{
            "binding to an unknown method",
            R"([{"name": "A", "components": [{"type": "Probe"}, {"type": "Kinds", "onClick": {"target": "/A", "component": "Probe", "method": "Jump"}}]}])",
            R"(/objects/0/components/1/onClick/method: Probe has no bindable method "Jump")"},
        Fault{
            "binding with the wrong argument",
            R"([{"name": "A", "components": [{"type": "Probe"}, {"type": "Kinds", "onClick": {"target": "/A", "component": "Probe", "method": "Hit", "argument": "x"}}]}])",
            R"(/objects/0/components/1/onClick/argument: expected an integer from -2147483648 to 2147483647, got "x")"},
        Fault{
            "binding to an object without the component",
            R"([{"name": "A", "components": [{"type": "Kinds", "onClick": {"target": "/A", "component": "Probe", "method": "Ping"}}]}])",
            R"(/objects/0/components/0/onClick/target: "/A" has no Probe)"},
        Fault{"reference to a devOnly object",
              R"([{"name": "A", "devOnly": true}, {"components": [{"type": "Kinds", "self": "/A"}]}])",
              R"(/objects/1/components/0/self: "/A" is a devOnly object, which is left out without --dev)"},
        Fault{"syntax", "[{\"name\": \"A\",\n }]",
              "line 2, column 2: syntax error while parsing object key - unexpected '}'; expected string "
              "literal"}),
    [](const testing::TestParamInfo<Fault>& i) {
        // Test names may hold only letters, digits and underscores, so "wrong kind" becomes
        // "wrong_kind". Labels must still differ after this replacement, because GoogleTest
        // requires unique names within a suite.
        std::string n;
        // The cast matters because isalnum is undefined for negative char values.
        for (char c : std::string(i.param.label)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

// The loader has to go on after the first fault, both within one component list and into the next
// object. The five faults here include a list element, reported by its index as numbers/1, and a
// reference that resolves to nothing.
TEST_F(DataTest, EveryFaultOfAFileIsListed) {
    std::vector<std::string> errors;
    auto roots = SceneFiles::LoadText(R"({ // comments are allowed
        "objects": [
          {"name": "A", "components": [{"type": "Probe", "value": "x"}, {"type": "Nope"}]},
          {"name": "B", "colour": 1, "components": [{"type": "Kinds", "self": "/Z", "numbers": [1, "2"]}]}
        ]})",
                                      "x.json", errors);
    EXPECT_FALSE(roots);
    // The order of the lines is left open. The unknown key is matched only by its beginning, since
    // that message goes on to list the allowed keys.
    EXPECT_THAT(
        errors,
        testing::UnorderedElementsAre(
            R"(x.json: /objects/0/components/0/value: expected an integer from -2147483648 to 2147483647, got "x")",
            R"(x.json: /objects/0/components/1/type: unknown component type "Nope")",
            testing::StartsWith(R"(x.json: /objects/1/colour: unknown key "colour")"),
            R"(x.json: /objects/1/components/0/numbers/1: expected an integer from -2147483648 to 2147483647, got "2")",
            R"(x.json: /objects/1/components/0/self: "/Z" resolves to nothing: the top of the file has no child "Z")"));
}

TEST_F(DataTest, AFailingSceneLeavesTheRunningOneAndLogsItsProblems) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("outbreak-scenes-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // scene is loaded.
    auto write = [&](const char* name, const char* text) { std::ofstream(dir / "Scenes" / name) << text; };
    write("good.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]}]})");
    // "Half" is valid and comes before the faulty object, so finding it later would mean that a
    // failed load leaves its earlier objects behind.
    write("bad.json",
          R"({"objects": [{"name": "Half"}, {"components": [{"type": "Probe", "value": "ten"}]}]})");
    Application::SetAssetsPath(dir);
    // A scene has to be running first, otherwise the failed load would have nothing to leave
    // intact.
    ASSERT_TRUE(SceneManager::LoadNow(world, "good"));
    Log::ClearCapture();
    EXPECT_FALSE(SceneManager::LoadNow(world, "bad"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "good");
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("Half"), nullptr);
    // Messages name the file from the assets folder's own name onwards, without the temporary
    // directory above it.
    std::string display = dir.filename().string() + "/Scenes/bad.json";
    EXPECT_TRUE(Log::Contains(
        Log::Level::Error,
        display +
            R"(: /objects/1/components/0/value: expected an integer from -2147483648 to 2147483647, got "ten")"));
    // A file that exists but is faulty must be reported by its fault alone, not also as a missing
    // scene.
    EXPECT_FALSE(Log::Contains(Log::Level::Error, "no scene of that name exists"));
    // Exists tells whether there is a scene file, not whether it would load. A name with ".." is
    // not accepted even though good.json is there.
    EXPECT_TRUE(SceneManager::Exists("bad"));
    EXPECT_FALSE(SceneManager::Exists("../good"));
    fs::remove_all(dir);
}

TEST_F(DataTest, LoadedTemplatesStayHiddenAsleepAndAcrossSceneLoads) {
    Load(R"({"objects": [{"components": [{"type": "Kinds", "prefab": "@Prefabs/Zombies/fat"}]}]})");
    // Runs a frame, so that a template wrongly treated as a live object would have had its chance
    // to wake.
    world.Step();
    GameObject* fat = Resources::Load<GameObject>("../Prefabs/Zombies/fat");
    EXPECT_EQ(fat, nullptr);
    // The template is in memory by now, yet lookups by tag and by name must pass over it.
    EXPECT_EQ(GameObject::FindWithTag("zombie"), nullptr);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("zombie").empty());
    EXPECT_EQ(GameObject::Find("fat"), nullptr);
    Kinds* k = nullptr;
    // world.objects() includes templates, and the fat template has a Kinds of its own, so
    // templates are skipped to be sure of getting the scene object's component. The first match is
    // kept.
    for (const auto& o : world.objects())
        if (!IsTemplate(*o)) k = k ? k : o->GetComponent<Kinds>();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(k->prefab);
    EXPECT_EQ(k->prefab->GetComponent<Probe>()->awakeValue, -1);
    // An empty scene replaces the running one, which separates templates that survive the change
    // from ordinary objects that do not.
    SceneManager::Register("empty", [] {});
    ASSERT_TRUE(SceneManager::LoadNow(world, "empty"));
    // Loading the same reference again must give a usable object that still counts as a template,
    // not a leftover of the previous scene.
    auto again =
        Load(R"({"objects": [{"components": [{"type": "Kinds", "prefab": "@Prefabs/Zombies/fat"}]}]})");
    EXPECT_TRUE(again[0]->GetComponent<Kinds>()->prefab);
    EXPECT_TRUE(IsTemplate(*again[0]->GetComponent<Kinds>()->prefab));
    // Registration goes through static calls and is not tied to this test's world, so it is undone
    // here to keep the name from reaching other tests.
    SceneManager::Unregister("empty");
}

}  // namespace
