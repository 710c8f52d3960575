#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <memory>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "Platform/Data/AssetCheck.h"

namespace {

struct Result {
    int code;
    std::string out;
};

Result Outbreak(const std::string& args) {
    std::string cmd = std::string(OUTBREAK_BINARY) + " " + args + " 2>/dev/null";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(AssetCheck, TheShippedAssetsHaveNoProblems) {
    Result r = Outbreak("--check-assets --assets " + std::string(OUTBREAK_SOURCE_ASSETS));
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
    EXPECT_THAT(report.problems,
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
                    "broken/Prefabs/syntax.json: line 1, column 21: syntax error while parsing object key - unexpected '}'; expected string literal"));
}

TEST(AssetCheck, TheProgramListsProblemsAndFails) {
    Result r = Outbreak("--check-assets --assets " + std::string(OUTBREAK_TEST_FIXTURES) + "/broken");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.out, testing::HasSubstr("broken/Prefabs/loop.json: the template includes itself\n"));
    EXPECT_THAT(r.out, testing::HasSubstr(": 1 scenes, 3 templates, "));
}

}  // namespace
