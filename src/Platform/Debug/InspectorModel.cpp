/*
 * Gathers what the inspector shows from the world, the log and the preferences, and applies its
 * edits. Select keeps one object, and the component and field methods work on that selection,
 * using a component's index in the object's list as its key. Show turns a field into text and
 * decides whether it can be edited; SetField asks it the same question before parsing and storing
 * new text. Pausing works by setting the time scale to 0 in BeginFrame and giving it back in
 * EndFrame, so the two must be called as a pair around each frame.
 */
#include "Platform/Debug/InspectorModel.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/World.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Storage/PlayerPrefs.h"

namespace {

// Adds the object before its children, one level deeper each time. A hidden object returns before
// the recursion, so everything below it is left out too.
void AddNode(const Transform& t, int depth, std::vector<InspectorModel::Node>& out) {
    const GameObject& g = t.gameObject();
    if (g.hidden) return;
    out.push_back({g.name, t.Path(), depth, g.activeSelf()});
    for (const Transform* child : t.children()) AddNode(*child, depth + 1, out);
}

// Gives compact JSON such as [1.0,0.5,0.0]. Each float is widened to double first, so 0.1f comes
// out as 0.10000000149011612.
std::string Numbers(std::initializer_list<float> values) {
    nlohmann::json j = nlohmann::json::array();
    for (float v : values) j.push_back(v);
    return j.dump();
}

// A GameObject has its path on its transform, while other targets are asked directly; if constexpr
// compiles only the branch that fits T.
template <class T>
std::string PathOf(const Ref<T>& ref) {
    T* target = ref.get();
    if (!target) return "none";
    if constexpr (std::is_same_v<T, GameObject>)
        return target->transform().Path();
    else
        return target->Path();
}

// The value as a scene file writes it; empty for kinds the inspector only names.
std::string Show(const DataField& f, const Component& c, bool& editable) {
    const void* at = f.At(static_cast<const void*>(&c));
    // Types are told apart by address, so each accessor must keep returning the same object. Each
    // cast below relies on its comparison having matched.
    const Data::ValueType* t = f.type;
    editable = true;
    if (t == &Data::BoolType()) return *static_cast<const bool*>(at) ? "true" : "false";
    if (t == &Data::IntType()) return std::to_string(*static_cast<const int*>(at));
    if (t == &Data::FloatType()) return nlohmann::json(*static_cast<const float*>(at)).dump();
    // Returned without JSON quotes; SetField counts on this and takes text fields as plain text.
    if (t == &Data::StringType()) return *static_cast<const std::string*>(at);
    if (t == &Data::Vector2Type()) {
        const auto& v = *static_cast<const Vector2*>(at);
        return Numbers({v.x, v.y});
    }
    if (t == &Data::Vector3Type()) {
        const auto& v = *static_cast<const Vector3*>(at);
        return Numbers({v.x, v.y, v.z});
    }
    if (t == &Data::ColorType()) {
        const auto& v = *static_cast<const Color*>(at);
        return Numbers({v.r, v.g, v.b, v.a});
    }
    // Kinds handled above this line can be edited and those below are only shown, so a new kind's
    // place in the function matters.
    editable = false;
    if (t == &Data::GameObjectRefType()) return PathOf(*static_cast<const Ref<GameObject>*>(at));
    if (t == &Data::TransformRefType()) return PathOf(*static_cast<const Ref<Transform>*>(at));
    return "";
}

}  // namespace

InspectorModel::InspectorModel(World& world) : world_(world) {}

std::vector<InspectorModel::Node> InspectorModel::Tree() const {
    std::vector<Node> out;
    for (GameObject* root : world_.RootObjects()) AddNode(root->transform(), 0, out);
    return out;
}

// Takes the first object that is not hidden and has exactly this path. When none matches, the
// earlier selection is cleared, not kept.
bool InspectorModel::Select(std::string_view path) {
    for (const auto& o : world_.objects()) {
        if (o->hidden || o->transform().Path() != path) continue;
        selected_ = Ref<GameObject>(o.get());
        return true;
    }
    selected_ = {};
    return false;
}

bool InspectorModel::SetActive(bool active) {
    GameObject* g = selected();
    if (!g) return false;
    g->SetActive(active);
    return true;
}

// Returns null for no selection or an index out of range: with two components, 0 and 1 pass while
// -1 and 2 do not. The object keeps ownership.
Component* InspectorModel::ComponentAt(int index) const {
    GameObject* g = selected();
    if (!g || index < 0 || size_t(index) >= g->components().size()) return nullptr;
    return g->components()[size_t(index)].get();
}

// Names come in component order, so position i here matches Field::component in Fields().
std::vector<std::string> InspectorModel::Components() const {
    std::vector<std::string> out;
    if (GameObject* g = selected())
        for (const auto& c : g->components()) out.push_back(c->type().name);
    return out;
}

std::vector<InspectorModel::Field> InspectorModel::Fields() const {
    std::vector<Field> out;
    GameObject* g = selected();
    if (!g) return out;
    for (size_t i = 0; i < g->components().size(); ++i) {
        const Component& c = *g->components()[i];
        Reflection::ForEachField(c.type(), [&](const DataField& f) {
            // Show fills in editable through the reference on the next line; the false here is
            // just a start value.
            Field view{int(i), f.name, {}, f.type->Describe(), false};
            view.value = Show(f, c, view.editable);
            out.push_back(std::move(view));
        });
    }
    return out;
}

// Every check comes before Store, so a refused edit leaves the field as it was.
bool InspectorModel::SetField(int component, std::string_view name, std::string_view text,
                              std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    Component* c = ComponentAt(component);
    if (!c) return fail("no such component");
    const DataField* f = Reflection::FindField(c->type(), name);
    if (!f) return fail(fmt::format("{} has no field \"{}\"", c->type().name, name));
    bool editable = false;
    // Called only for its editable result; the text is thrown away.
    Show(*f, *c, editable);
    if (!editable)
        return fail(fmt::format("\"{}\" is {}: shown, not edited here", name, f->type->Describe()));
    // Text fields take the input as it stands, so 12 becomes the string "12". Other kinds go
    // through the JSON parser with exceptions off, where bad input such as [1,2 gives a discarded
    // value.
    nlohmann::json j = f->type == &Data::StringType() ? nlohmann::json(std::string(text))
                                                      : nlohmann::json::parse(text, nullptr, false);
    std::vector<std::string> errors;
    Data::ParseContext ctx;
    ctx.errors = &errors;
    Data::Value value;
    // The discarded test must come first so that Parse is never handed a broken value. Messages
    // collected in errors are replaced by one sentence naming what the field needs.
    if (j.is_discarded() || !f->type->Parse(&j, value, ctx))
        return fail(fmt::format("\"{}\" needs {}", name, f->type->Describe()));
    Data::StoreContext store;
    f->type->Store(value, f->At(static_cast<void*>(c)), store);
    return true;
}

// Takes hold at the next BeginFrame; the time scale is not touched here.
void InspectorModel::Pause() { paused_ = true; }

// Also drops a step not yet taken. If the current frame is held, its EndFrame still restores the
// scale.
void InspectorModel::Resume() {
    paused_ = false;
    stepping_ = false;
}

// Ignored unless paused. The request is a flag, so two calls before the next frame give one step.
void InspectorModel::Step() {
    if (paused_) stepping_ = true;
}

void InspectorModel::BeginFrame() {
    heldThisFrame_ = false;
    if (!paused_) return;
    // A step uses up its request and leaves the game's scale alone for this frame; the next one is
    // held again.
    if (stepping_) {
        stepping_ = false;
        return;
    }
    // What the game set last is what it gets back when the pause ends.
    gameScale_ = Time::timeScale();
    // Has to follow the read above, or the saved scale would be 0. With a scale of 0.5, a held
    // frame runs at 0, EndFrame restores 0.5, and the next BeginFrame saves 0.5 again.
    Time::SetTimeScale(0);
    heldThisFrame_ = true;
}

void InspectorModel::EndFrame(float unscaledDeltaTime) {
    // The game's own change during the frame (a pause menu) wins over the scale kept.
    if (heldThisFrame_ && Time::timeScale() == 0) Time::SetTimeScale(gameScale_);
    heldThisFrame_ = false;
    // Held frames are recorded too. Once kHistory is reached, each new time pushes out the oldest.
    frameTimes_.push_back(unscaledDeltaTime);
    while (frameTimes_.size() > kHistory) frameTimes_.pop_front();
}

// Walks back from the newest line and stops once count lines match, then reverses them. The
// comparison relies on Log::Level values rising with severity.
std::vector<Log::Line> InspectorModel::LogTail(Log::Level least, size_t count) const {
    std::vector<Log::Line> out;
    const auto& lines = Log::Captured();
    for (auto it = lines.rbegin(); it != lines.rend() && out.size() < count; ++it)
        if (int(it->level) >= int(least)) out.push_back(*it);
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<std::pair<std::string, int>> InspectorModel::Prefs() const { return PlayerPrefs::All(); }

void InspectorModel::SetPref(const std::string& key, int value) { PlayerPrefs::SetInt(key, value); }

InspectorModel::FrameStats InspectorModel::Stats() const {
    FrameStats s;
    // Counts hidden objects too, so it can exceed the number of rows in Tree().
    s.objects = int(world_.objects().size());
    // Leaves the times at 0 before the first frame is recorded and avoids dividing by zero below.
    if (frameTimes_.empty()) return s;
    s.last = frameTimes_.back();
    float sum = 0;
    for (float t : frameTimes_) {
        sum += t;
        s.worst = std::max(s.worst, t);
    }
    // Times of 0.01, 0.02 and 0.03 give a mean of 0.02 and a worst of 0.03. Both cover only the
    // kept history, so a slow frame drops out in time.
    s.mean = sum / float(frameTimes_.size());
    return s;
}
