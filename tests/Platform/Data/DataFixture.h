#pragma once
// A test world whose assets folder is tests/fixtures/data (or another fixture folder).
#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/Core/Application.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"

class DataTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = Application::assetsPath();
        Application::SetAssetsPath(std::filesystem::path(OUTBREAK_TEST_FIXTURES) / "data");
        Data::ForgetTemplatePlans();
    }
    void TearDown() override {
        Application::SetAssetsPath(previous_);
        Application::SetDevMode(false);
        Data::ForgetTemplatePlans();
    }
    // Builds scene text into the world; fails the test on any problem.
    std::vector<GameObject*> Load(const std::string& text) {
        std::vector<std::string> errors;
        auto roots = SceneFiles::LoadText(text, "test.json", errors);
        EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
        return roots.value_or(std::vector<GameObject*>{});
    }
    std::vector<GameObject*> LoadScene(const std::string& name) {
        std::vector<std::string> errors;
        auto text = Data::ReadFile(SceneFiles::PathOf(name), nullptr);
        EXPECT_TRUE(text.has_value());
        auto roots = SceneFiles::LoadText(text.value_or(""), name, errors);
        EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
        return roots.value_or(std::vector<GameObject*>{});
    }
    TestWorld world;

private:
    std::filesystem::path previous_;
};
