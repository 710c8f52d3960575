/*
 * Pins the order of the registered engine modules and checks that a second module with a taken
 * rank is refused without changing the list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Core/EngineModules.h"

namespace {

// The frame calls subsystems in this order; a change here changes what every frame does.
TEST(ModuleOrder, TheProgramsModulesInstallInTheirRankOrder) {
    const std::vector<std::string> expected = {"ads",        "input",     "autoplay",    "ads-input",
                                               "debug-keys", "animation", "particles",   "physics",
                                               "render",     "ui",        "ads-overlay", "navigation"};
    EXPECT_EQ(EngineModules::Names(), expected);
}

TEST(ModuleOrder, ARankAlreadyTakenIsRefusedAndTheListStays) {
    // Copied before the attempt, so the last check can tell whether Register changed the list
    // before it threw.
    const std::vector<std::string> before = EngineModules::Names();
    try {
        EngineModules::Register({"late", EngineModules::Rank::Physics, nullptr});
        // FAIL returns from the test, so the final comparison runs only after the exception was
        // caught.
        FAIL() << "a second module of the physics rank was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "engine module \"late\" has the rank 100 of \"physics\"");
    }
    EXPECT_EQ(EngineModules::Names(), before);
}

}  // namespace
