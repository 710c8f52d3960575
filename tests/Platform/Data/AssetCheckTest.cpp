#include <gmock/gmock.h>

#include <fstream>
#include <memory>

#include "App/ShellRun.h"
#include "DataFixture.h"
#include "DataTestTypes.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/ScratchDir.h"
#include "Platform/Data/AssetCheck.h"

namespace {

TEST(AssetCheck, TheShippedAssetsHaveNoProblems) {
    ShellRun r = RunOutbreak("--check-assets --assets " + std::string(OUTBREAK_SOURCE_ASSETS));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, testing::HasSubstr(" 0 problems"));
}

TEST(AssetCheck, TheDataFixtureHasNoProblems) {
    AssetReport report = CheckAssets(std::filesystem::path(OUTBREAK_TEST_FIXTURES) / "data");
    EXPECT_TRUE(report.problems.empty()) << testing::PrintToString(report.problems);
    EXPECT_EQ(report.scenes, 2);
    EXPECT_EQ(report.templates, 6);
}

TEST(AssetCheck, EveryPlantedFaultIsReportedWithItsPlace) {
    AssetReport report = CheckAssets(std::filesystem::path(OUTBREAK_TEST_FIXTURES) / "broken");
    EXPECT_THAT(
        report.problems,
        testing::UnorderedElementsAre(
            "broken/build.json: /scenes/1: no scene file missing.json",
            R"(broken/Scenes/menu.json: /objects/0/components/0/value: expected an integer from -2147483648 to 2147483647, got "ten")",
            R"(broken/Scenes/menu.json: /objects/1/components/0/self: "/Canvas/Main" is ambiguous: 2 children of "/Canvas" are named "Main")",
            R"(broken/Scenes/menu.json: /objects/1/components/0/onClick/method: Probe has no bindable method "Jump")",
            R"(broken/Scenes/menu.json: /objects/2/template: no template "Prefabs/nowhere" (Prefabs/nowhere.json in the assets folder))",
            R"(broken/Scenes/menu.json: /objects/3/template: the template "Prefabs/boss" has errors)",
            "broken/Prefabs/boss.json: /components/0/speed: expected a number, got an array",
            R"(broken/Prefabs/loop.json: /children/0/template: the template "Prefabs/loop" has errors)",
            "broken/Prefabs/loop.json: the template includes itself",
            "broken/Prefabs/syntax.json: line 1, column 21: syntax error while parsing object key - "
            "unexpected '}'; expected string literal"));
}

TEST(AssetCheck, TheProgramListsProblemsAndFails) {
    ShellRun r = RunOutbreak("--check-assets --assets " + std::string(OUTBREAK_TEST_FIXTURES) + "/broken");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.out, testing::HasSubstr("broken/Prefabs/loop.json: the template includes itself\n"));
    EXPECT_THAT(r.out, testing::HasSubstr(": 1 scenes, 3 templates, "));
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The data fixture copied into a temporary folder, with links in it and out of it.
class LinkedAssets : public testing::Test {
protected:
    void SetUp() override {
        root_ = NewScratchDir("links");
        assets_ = root_ / "data";
        fs::copy(fs::path(OUTBREAK_TEST_FIXTURES) / "data", assets_, fs::copy_options::recursive);
        fs::copy_file(assets_ / "Scenes" / "plain.json", root_ / "outside.json");
        fs::copy_file(assets_ / "Prefabs" / "Squad.json", root_ / "outside-template.json");
        fs::create_symlink(root_ / "outside.json", assets_ / "Scenes" / "escape.json");
        fs::create_symlink(root_ / "outside-template.json", assets_ / "Prefabs" / "escape.json");
        fs::create_directories(assets_ / "Other");
        std::ofstream(assets_ / "Other" / "bad.json") << "{ \"objects\": [ }";
        fs::create_symlink("../Other/bad.json", assets_ / "Scenes" / "alias.json");
        fs::create_directories(assets_ / "Prefabs" / "Folder.json");
        std::ofstream(assets_ / "Scenes" / "loader.json")
            << R"({ "objects": [ { "name": "Menu", "components": [ { "type": "SceneLoader" }, { "type": "Kinds",
                 "onClick": { "target": "/Menu", "component": "SceneLoader", "method": "Load", "argument": "nowhere" },
                 "bindings": [ { "target": "/Menu", "component": "SceneLoader", "method": "Load", "argument": "plain" } ]
               } ] } ] })";
        previous_ = Application::assetsPath();
    }
    void TearDown() override {
        Application::SetAssetsPath(previous_);
        Data::ForgetTemplatePlans();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_, assets_, previous_;
};

TEST_F(LinkedAssets, TheCheckNamesFilesAsTheyAreAndRefusesWhatLeadsOut) {
    AssetReport report = CheckAssets(assets_);
    EXPECT_THAT(
        report.problems,
        testing::UnorderedElementsAre(
            "data/Scenes/alias.json: line 1, column 16: syntax error while parsing value - unexpected '}'; "
            "expected '[', '{', or a literal",
            "data/Scenes/escape.json: leads out of the assets folder; refused",
            R"(data/Scenes/loader.json: /objects/0/components/1/onClick/argument: no scene named "nowhere")",
            "data/Prefabs/escape.json: leads out of the assets folder; refused",
            "data/Prefabs/Folder.json: is a folder, not a file"));
}

TEST_F(LinkedAssets, ASceneFileThatLeadsOutIsRefusedWhenLoadedAndReported) {
    Application::SetAssetsPath(assets_);
    EXPECT_TRUE(SceneManager::Exists("escape")) << "refused, not silently missing";
    TestWorld world;
    EXPECT_FALSE(SceneManager::LoadNow(world, "escape"));
    EXPECT_TRUE(
        Log::Contains(Log::Level::Error, "data/Scenes/escape.json: leads out of the assets folder; refused"));
    EXPECT_TRUE(SceneManager::LoadNow(world, "plain")) << "a scene inside the folder still loads";

    ShellRun r = RunOutbreak("--headless --frames 1 --scene escape --assets " + assets_.string() +
                             " --data-dir " + (root_ / "save").string());
    EXPECT_EQ(r.code, 1);
}

}  // namespace
