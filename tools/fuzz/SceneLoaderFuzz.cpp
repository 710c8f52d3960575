// Feeds arbitrary bytes to the scene and template readers; whatever loads is built, cloned, run for
// a frame and torn down. Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DataTestTypes.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsole(false);
    Application::SetAssetsPath(OUTBREAK_FUZZ_ASSETS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        World world;
        std::vector<std::string> errors;
        if (auto roots = SceneFiles::LoadText(text, "fuzz.json", errors)) {
            for (GameObject* root : *roots) Instantiate(*root);
            world.Frame(1.0 / 60);
            for (const auto& o : world.objects())
                if (auto* k = o->GetComponent<Kinds>()) {
                    k->onClick.Invoke();
                    for (const auto& b : k->bindings) b.Invoke();
                }
            world.Frame(1.0 / 60);
        }
        errors.clear();
        if (auto plan = Data::ParseTemplate(text, "fuzz.json", "Fuzz/input", errors))
            Data::BuildPlan(*plan, nullptr, Data::TemplateStore::Of(world));
    }
    Log::ClearCapture();
    return 0;
}
