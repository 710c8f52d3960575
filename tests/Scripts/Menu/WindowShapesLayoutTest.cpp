// The menu, its panels, each Infection level's heads-up display and panels and the campaign's two HUDs
// laid out on window shapes
// from an upright phone to 21:9: no two labels' texts (the part of each box the text covers, in both
// languages) cover each other or leave the window sideways, and every button that shows lies inside it. The
// shapes are the ones the layout rule (the canvases' Expand mode) is checked against in screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Core/Application.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ScreenRects.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextRasterizer.h"
#include "Platform/UI/UITestWorld.h"
#include "Scripts/Common/Language.h"
#include "Scripts/PatternUI.h"
#include "Scripts/TemplateSlot.h"

namespace {

struct Shape {
    int width, height;
};

struct Case {
    const char* scene;
    const char* shown;  // a panel switched on before the check, or "" for the scene as it starts
    Shape shape;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.scene << (*c.shown ? std::string(" with ") + c.shown : "") << " at " << c.shape.width << "x"
        << c.shape.height;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string panel = info.param.shown;
    for (char& ch : panel)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return std::string(info.param.scene) + (panel.empty() ? "" : "_" + panel) + "_" +
           std::to_string(info.param.shape.width) + "x" + std::to_string(info.param.shape.height);
}

class WindowShapes : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        previous_ = Application::assetsPath();
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        Data::ForgetTemplatePlans();
        PatternUI::Index = 0;
        world_ = std::make_unique<UITestWorld>(GetParam().shape.width, GetParam().shape.height);
    }
    void TearDown() override {
        world_.reset();
        Data::ForgetTemplatePlans();
        Application::SetAssetsPath(previous_);
    }
    void Load() {
        std::vector<std::string> errors;
        auto text = Data::ReadFile(SceneFiles::PathOf(GetParam().scene), nullptr);
        ASSERT_TRUE(text);
        ASSERT_TRUE(SceneFiles::LoadText(*text, std::string(GetParam().scene) + ".json", errors))
            << testing::PrintToString(errors);
        world_->Step();
        const std::string shown = GetParam().shown;
        if (shown == "InfectionPanel") {
            At("/Menu/InfectionPanelSlot")->GetComponent<TemplateSlot>()->Open();
        } else if (!shown.empty()) {
            GameObject* panel = At(shown);
            ASSERT_NE(panel, nullptr) << shown;
            panel->SetActive(true);
        }
        world_->Step();
    }
    // The object at an absolute path, hidden ones included.
    static GameObject* At(const std::string& path) {
        const size_t slash = path.find('/', 1);
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    template <class T>
    static void Collect(Transform& root, std::vector<T*>& out) {
        if (!root.gameObject().activeInHierarchy()) return;
        if (T* c = root.gameObject().GetComponent<T>()) out.push_back(c);
        for (int i = 0; i < root.childCount(); ++i) Collect(*root.GetChild(i), out);
    }
    // The part of a label's box its text covers, placed by its alignment (the box where no font is found).
    static Rect Ink(const Text& t) {
        const Rect box = t.GetComponent<RectTransform>()->screenRect();
        if (!TextRasterizer::Instance().available()) return box;
        const Vector2 size = TextRasterizer::Instance().Measure(
            t.StyleAt(t.GetComponent<RectTransform>()->scaleFactor(), box));
        const float w = std::min(size.x, box.width), h = std::min(size.y, box.height);
        const int a = int(t.alignment);  // upper, middle, lower rows of left, centre, right
        const float fx = float(a % 3) * 0.5f, fy = 1 - float(a / 3) * 0.5f;
        return {box.x + (box.width - w) * fx, box.y + (box.height - h) * fy, w, h};
    }
    // The visible labels and buttons of every root with a canvas, the topmost panel's alone when one is
    // shown over the rest (what lies under a dimmed panel cannot be read or pressed).
    std::vector<Transform*> Roots() {
        std::vector<Transform*> roots;
        const std::string shown = GetParam().shown;
        if (shown == "InfectionPanel")
            roots.push_back(&At("/Menu/InfectionPanelSlot")->transform());
        else if (!shown.empty())
            roots.push_back(&At(shown)->transform());
        else
            for (const char* path : {"/Menu", "/Canvas"})
                if (GameObject* g = GameObject::Find(path)) roots.push_back(&g->transform());
        return roots;
    }

    std::unique_ptr<UITestWorld> world_;
    std::filesystem::path previous_;
};

TEST_P(WindowShapes, NoTwoLabelsCoverEachOtherAndEveryButtonIsInsideTheWindow) {
    Load();
    const float w = float(GetParam().shape.width), h = float(GetParam().shape.height);
    for (const int language : {Language::English, Language::Chinese}) {
        Language::StaticChangeLanguage(language);
        world_->Step();
        SCOPED_TRACE(language == Language::English ? "English" : "Chinese");
        std::vector<Text*> labels;
        std::vector<Button*> buttons;
        for (Transform* root : Roots()) {
            Collect(*root, labels);
            Collect(*root, buttons);
        }
        ASSERT_FALSE(buttons.empty());
        std::erase_if(labels, [](Text* t) { return t->text.empty() || t->color.a < 0.05f; });
        for (size_t i = 0; i < labels.size(); ++i) {
            const Rect a = Ink(*labels[i]);
            EXPECT_GE(a.x, -1) << labels[i]->transform().Path();
            EXPECT_LE(a.x + a.width, w + 1) << labels[i]->transform().Path();
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const Rect b = Ink(*labels[j]);
                const float slack = 4 * labels[i]->GetComponent<RectTransform>()->scaleFactor();
                // Stacked lines may touch by their ascent and descent (a few pixels of empty line
                // height); one text drawn over another shares much more.
                EXPECT_FALSE(RectsOverlap(a, b, std::max(1.0f, slack)))
                    << labels[i]->transform().Path() << " \"" << labels[i]->text << "\" / "
                    << labels[j]->transform().Path() << " \"" << labels[j]->text << "\"";
            }
        }
        for (Button* b : buttons) {
            const Rect r = b->GetComponent<RectTransform>()->screenRect();
            EXPECT_TRUE(RectInside(r, {0, 0, w, h})) << b->transform().Path();
        }
    }
}

std::vector<Case> Cases() {
    const Shape shapes[] = {{1280, 720}, {1024, 768}, {2340, 1080}, {540, 960}, {1800, 600}};
    const std::vector<std::pair<const char*, const char*>> screens = {
        {"main", ""},
        {"main", "/Menu/Setup"},
        {"main", "/Menu/About"},
        {"main", "InfectionPanel"},
        {"game0", ""},
        {"game0", "/Canvas/PausePanel"},
        {"game0", "/Canvas/GameOver"},
        {"game0", "/Canvas/DayWon"},
        {"game1", ""},
        {"game2", ""},
        {"game3", ""},
        {"Train", ""},
        {"Defence", ""},
    };
    std::vector<Case> out;
    for (const auto& [scene, shown] : screens)
        for (Shape s : shapes) out.push_back({scene, shown, s});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowShapes, testing::ValuesIn(Cases()), CaseName);

}  // namespace
