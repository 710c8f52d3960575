// Whatever lies flat on the ground in the shipped scenes and templates (floors, roads, rails' beds,
// decals, markers, shadow blobs) says castShadows false. The renderer takes the flag as it stands, so a
// flat piece left casting would fill the shadow map every frame to darken only what it lies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Application.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Math/Bounds.h"
#include "Platform/Render/MeshRenderer.h"

namespace fs = std::filesystem;

namespace {

// Tops this close to y = 0 lie on the ground.
constexpr float kFlatTop = 0.1f;

// "Scenes/game0", "Prefabs/Campaign/Roads/road_park": every scene and template file of the assets.
std::vector<std::string> AssetKeys() {
    const fs::path assets = OUTBREAK_SOURCE_ASSETS;
    std::vector<std::string> keys;
    for (const char* folder : {"Scenes", "Resources", "Prefabs"})
        for (const auto& e : fs::recursive_directory_iterator(assets / folder)) {
            if (e.path().extension() != ".json") continue;
            keys.push_back(e.path().lexically_relative(assets).replace_extension().generic_string());
        }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string PathOf(const GameObject& g) {
    std::string path = g.name;
    for (const Transform* t = g.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// Opaque lit mesh renderers (the ones that would cast) whose world top is on the ground. A character's
// skinned body stands up as a whole, whatever its feet do.
std::vector<std::string> FlatCasters(const std::vector<MeshRenderer*>& renderers) {
    std::vector<std::string> out;
    for (MeshRenderer* r : renderers) {
        const Material& mat = r->drawMaterial();
        const Mesh& mesh = r->drawMesh();
        if (!r->castShadows || mat.isTransparent() || mat.unlit || mesh.indices.empty()) continue;
        const Bounds wb = TransformBounds(mesh.bounds(), r->transform().localToWorldMatrix());
        const float top = wb.center.y + wb.extents.y;
        if (top <= kFlatTop)
            out.push_back(PathOf(r->gameObject()) + " (top at y = " + std::to_string(top) + ")");
    }
    return out;
}

class FlatPieceShadow : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        previous_ = Application::assetsPath();
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        Data::ForgetTemplatePlans();
    }
    void TearDown() override {
        world_.reset();
        Data::ForgetTemplatePlans();
        Application::SetAssetsPath(previous_);
    }
    // The file built as the game builds it: a scene with its behaviours woken, a template under the
    // world's hidden holder; every mesh renderer in it, hidden ones included.
    std::vector<MeshRenderer*> Build(const std::string& key) {
        world_ = std::make_unique<TestWorld>();
        std::vector<MeshRenderer*> out;
        auto collect = [&](const GameObject& root) {
            for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) out.push_back(r);
        };
        const std::string scenes = "Scenes/";
        if (key.rfind(scenes, 0) == 0) {
            EXPECT_TRUE(SceneManager::LoadNow(*world_, key.substr(scenes.size()))) << key;
            for (GameObject* root : world_->RootObjects()) collect(*root);
            return out;
        }
        Data::TemplateResult plan = Data::LoadTemplatePlan(key);
        EXPECT_TRUE(plan.plan) << key;
        if (GameObject* root = plan.plan ? Data::TemplateStore::Of(*world_).Root(plan.plan) : nullptr)
            collect(*root);
        return out;
    }
    std::unique_ptr<TestWorld> world_;
    fs::path previous_;
};

TEST_P(FlatPieceShadow, NothingLyingOnTheGroundCastsAShadow) {
    EXPECT_EQ(FlatCasters(Build(GetParam())), std::vector<std::string>{})
        << "give these castShadows false in " << GetParam() << " (or in the tool that writes it)";
}

INSTANTIATE_TEST_SUITE_P(ShippedAssets, FlatPieceShadow, testing::ValuesIn(AssetKeys()),
                         [](const testing::TestParamInfo<std::string>& i) {
                             std::string name = i.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A fixture that shows the fault: a road slab with the default flag is caught, one that says
// castShadows false and a post standing on the ground are not.
TEST(FlatPieceShadowRule, CatchesAFlatSlabLeftCastingAndNothingElse) {
    TestWorld world;
    auto piece = [](const char* name, Vector3 position, Vector3 scale, bool casts) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(position);
        g.transform().SetLocalScale(scale);
        MeshRenderer& r = g.AddComponent<MeshRenderer>();
        r.castShadows = casts;
        return &r;
    };
    std::vector<MeshRenderer*> renderers = {
        piece("Road", {0, 0.01f, 0}, {7, 0.02f, 100}, true),
        piece("Kerb", {4, 0.02f, 0}, {0.3f, 0.04f, 100}, false),
        piece("Post", {0, 1, 0}, {0.2f, 2, 0.2f}, true),
    };
    std::vector<std::string> flat = FlatCasters(renderers);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0].rfind("Road (top at y = 0.02", 0), 0u) << flat[0];
}

}  // namespace
