// Templates: parsed once per file, built once per world under a hidden holder, and cloned.
#include <fmt/format.h>
#include <sys/stat.h>

#include <map>

#include "Platform/Core/Application.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/World.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/SceneData.h"

namespace fs = std::filesystem;

namespace Data {

namespace {

// The last outcome of reading one template file, good or bad. An entry with neither plan nor
// errors has not been read yet; stamp and size tell whether the file is still the one that was
// read.
struct CachedPlan {
    fs::file_time_type stamp;
    uintmax_t size = 0;
    std::shared_ptr<const Plan> plan;
    std::vector<std::string> errors;
};

// A plan remembered under the path it was asked for, so a repeat request can skip finding and
// parsing the file. It holds only for the same assets folder and an unchanged file.
struct NotedPlan {
    std::string assets;
    std::string file;
    FileStamp stamp;
    std::shared_ptr<const Plan> plan;
};

struct Library {
    std::map<std::string, CachedPlan> byFile;  // canonical file path
    std::vector<std::string> loading;          // keys being read, to catch templates that include themselves
    std::map<std::string, NotedPlan, std::less<>> byResource;  // Resources' path, as asked for
};
// Plans are shared by the whole process, while the objects built from them belong to one world's
// TemplateStore.
Library& library() {
    static Library l;
    return l;
}

// Keeps the templates a world has built, for as long as the world lives.
class TemplateStoreHost final : public Subsystem {
public:
    TemplateStore store;
};

}  // namespace

// Reports missing for a bad key or no regular file; otherwise errors is set and plan may be null.
// The errors pointer leads into the cache or a static list, so use it before the file is loaded
// again or the plans are forgotten.
TemplateResult LoadTemplatePlan(const std::string& key) {
    TemplateResult result;
    const fs::path& assets = Application::assetsPath();
    std::error_code ec;
    if (assets.empty() || !SafeRelativePath(key, nullptr)) {
        result.missing = true;
        return result;
    }
    fs::path file = assets / (key + ".json");
    std::optional<fs::path> real = ConfinedPath(file, assets);
    if (!real || !fs::is_regular_file(*real, ec)) {
        result.missing = true;
        return result;
    }
    const fs::path& canonical = *real;
    Library& lib = library();
    // Taken before the file is read: if it changes in between, the stored stamp is already old and
    // the next call reads it again.
    auto stamp = fs::last_write_time(canonical, ec);
    auto size = fs::file_size(canonical, ec);
    CachedPlan& cached = lib.byFile[canonical.string()];
    // Failures are reused too, so a broken template is not parsed again until its file changes.
    if ((cached.plan || !cached.errors.empty()) && cached.stamp == stamp && cached.size == size) {
        result.plan = cached.plan;
        result.errors = &cached.errors;
        return result;
    }
    std::string display = DisplayName(assets, file);
    // If A includes B and B includes A, loading holds A and B when A is asked for again. A's cache
    // entry is not filled in until its parse ends, so the test above lets the request through to
    // this check.
    for (const std::string& k : lib.loading)
        if (k == key) {
            // Static because the result carries only a pointer; the next cycle found overwrites
            // the text.
            static std::vector<std::string> cycle;
            cycle = {display + ": the template includes itself"};
            result.errors = &cycle;
            return result;
        }
    std::string why;
    auto text = ReadFile(canonical, &why);
    std::vector<std::string> errors;
    std::shared_ptr<Plan> plan;
    if (!text) {
        errors.push_back(display + ": " + why);
    } else {
        // Must be on the list while ParseTemplate runs, since nested templates come back through
        // this function.
        lib.loading.push_back(key);
        plan = ParseTemplate(*text, display, key, errors);
        lib.loading.pop_back();
    }
    // The entry may have moved while nested templates were read.
    CachedPlan& entry = lib.byFile[canonical.string()];
    entry.stamp = stamp;
    entry.size = size;
    entry.plan = plan;
    entry.errors = std::move(errors);
    result.plan = entry.plan;
    result.errors = &entry.errors;
    return result;
}

// Plans already handed out live on through their shared pointers, but errors pointers from earlier
// results are no longer valid. The loading list is left alone, as it tracks reads in progress
// rather than results.
void ForgetTemplatePlans() {
    library().byFile.clear();
    library().byResource.clear();
}

std::optional<FileStamp> FileStamp::Of(const char* file) {
    struct stat st {};
    if (::stat(file, &st) != 0) return std::nullopt;
    // Device and inode reveal a file replaced by another of the same size and time; nanoseconds
    // tell apart two writes within one second.
    return FileStamp{uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size),
                     int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec)};
}

// Null means "look it up the long way": the path was never noted, the assets folder differs, or
// the file is gone or changed. A hit costs one map search and one stat call.
std::shared_ptr<const Plan> NotedResourcePlan(std::string_view path) {
    const Library& lib = library();
    auto it = lib.byResource.find(path);
    if (it == lib.byResource.end()) return nullptr;
    const NotedPlan& noted = it->second;
    if (noted.assets != Application::assetsPath().native()) return nullptr;
    std::optional<FileStamp> now = FileStamp::Of(noted.file.c_str());
    if (!now || *now != noted.stamp) return nullptr;
    return noted.plan;
}

// The stamp must describe the file as it was when the plan was read, because NotedResourcePlan
// trusts the plan for as long as the stamp matches.
void NoteResourcePlan(std::string_view path, std::string file, FileStamp stamp,
                      std::shared_ptr<const Plan> plan) {
    Library& lib = library();
    auto it = lib.byResource.find(path);
    // The key string is made only for a new path; noting a known path again replaces its old
    // entry.
    if (it == lib.byResource.end()) it = lib.byResource.emplace(std::string(path), NotedPlan{}).first;
    it->second = NotedPlan{Application::assetsPath().native(), std::move(file), stamp, std::move(plan)};
}

// Creates the store on first use, so a world that uses no templates has none until somebody asks.
TemplateStore& TemplateStore::Of(World& world) {
    if (auto* host = world.GetSubsystem<TemplateStoreHost>()) return host->store;
    return world.AddSubsystem<TemplateStoreHost>().store;
}

// Made on demand and made again if it was destroyed. Being inactive keeps the templates below it
// inactive in the scene, and DontDestroyOnLoad lets them outlast scene changes.
Transform& TemplateStore::Holder() {
    if (GameObject* h = holder_.get(); h && !h->destroyPending()) return h->transform();
    GameObject& h = GameObject::Create("<templates>");
    h.hidden = true;
    h.SetActive(false);
    DontDestroyOnLoad(h);
    holder_ = Ref<GameObject>(&h);
    return h.transform();
}

// The holder itself does not count as a template, and asking does not create it.
bool TemplateStore::Contains(const GameObject& obj) const {
    const GameObject* h = holder_.get();
    return h && &obj != h && obj.transform().IsChildOf(h->transform());
}

// Returns the first root built from the plan, or null for a missing or empty plan. Clones are made
// from this object, so it is built once and then reused.
GameObject* TemplateStore::Root(const std::shared_ptr<const Plan>& plan) {
    if (!plan || plan->roots.empty()) return nullptr;
    // Developer aids are left out of templates built for players, so each mode has its own copy.
    key_.assign(plan->key).append(Application::devMode() ? "#dev" : "");
    if (auto it = entries_.find(key_); it != entries_.end()) {
        const Entry& e = it->second;
        // Comparing plan pointers catches an edited file: parsing it again gives a new plan under
        // the same key, and the template is then rebuilt.
        if (e.plan == plan && e.root && !e.root->destroyPending()) return e.root.get();
    }
    const std::string key = key_;  // building may look up nested templates, which reuses key_
    Transform& holder = Holder();
    auto roots = BuildPlan(*plan, &holder, *this);
    // Looked up after building, because nested templates may have added entries of their own in
    // the meantime.
    Entry& entry = entries_[key];
    entry.plan = plan;
    entry.root = roots.empty() ? Ref<GameObject>() : Ref<GameObject>(roots.front());
    return entry.root.get();
}

namespace {

// Copies the shape of the tree, parents before children, and notes each pair in map. Component
// fields are left for CloneTree, because a reference may point to an object not copied yet.
GameObject& CopyObjects(const GameObject& src, Transform* parent, CloneMap& map) {
    GameObject& copy = GameObject::Create(src.name, parent);
    map.Add(&src, &copy);
    copy.SetTag(src.tag());
    copy.hidden = src.hidden;
    if (!src.activeSelf()) copy.SetActive(false);
    const Transform& st = src.transform();
    Transform& ct = copy.transform();
    ct.SetLocalPosition(st.localPosition());
    ct.SetLocalRotation(st.localRotation());
    ct.SetLocalScale(st.localScale());
    const auto& list = src.components();
    // Starts at 1 because Create has already made the Transform, whose values are copied above.
    // Adding in the same order keeps component positions equal, which CloneTree and RemapComponent
    // depend on.
    for (size_t i = 1; i < list.size(); ++i) copy.AddComponent(list[i]->type());
    for (const Transform* child : st.children()) CopyObjects(child->gameObject(), &ct, map);
    return copy;
}

}  // namespace

// Works in two passes: first all objects and components, then their fields, so a reference from
// the first child to the last one already finds its copy. The map must come in empty, or pairs
// from an earlier clone would be copied again.
GameObject& CloneTree(const GameObject& original, Transform* parent, CloneMap& map) {
    GameObject& root = CopyObjects(original, parent, map);
    for (const auto& [src, dst] : map.pairs()) {
        const auto& from = src->components();
        const auto& to = dst->components();
        for (size_t i = 1; i < from.size() && i < to.size(); ++i) {
            Component* a = from[i].get();
            Component* b = to[i].get();
            if (&a->type() != &b->type()) continue;  // a type that could not be created
            Reflection::ForEachField(a->type(),
                                     [&](const DataField& f) { f.type->Copy(f.At(a), f.At(b), map); });
            // The enabled state is carried over separately from the reflected fields. The
            // static_cast holds because both components were just found to have the same type.
            if (auto* ab = dynamic_cast<Behaviour*>(a))
                if (!ab->enabled()) static_cast<Behaviour*>(b)->SetEnabled(false);
        }
    }
    return root;
}

}  // namespace Data

namespace {

// Position and rotation are given together or not at all: only position is tested before both are
// read.
GameObject& CloneBatched(const GameObject& original, Transform* parent, const Vector3* position,
                         const Quaternion* rotation) {
    World& world = World::Current();
    // Lives until the function returns, so the fields, name and pose are all set before the hooks
    // it holds back can run.
    World::Batch batch(world);
    // One map for every clone; the hooks that could clone again run after it is done with.
    thread_local Data::CloneMap map;
    map.Clear();
    GameObject& copy = Data::CloneTree(original, parent, map);
    map.Clear();
    copy.name += "(Clone)";
    if (position) copy.transform().SetPositionAndRotation(*position, *rotation);
    return copy;
}

}  // namespace

// The clone gets no parent, so the original's world pose is passed on to keep it in the same place
// even if the original sits under a moved parent.
GameObject& Instantiate(const GameObject& original) {
    Vector3 p = original.transform().position();
    Quaternion r = original.transform().rotation();
    return CloneBatched(original, nullptr, &p, &r);
}

GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation) {
    return CloneBatched(original, nullptr, &position, &rotation);
}

// Keeps the original's local pose: a local position of (1, 0, 0) under an unrotated, unscaled
// parent at (5, 0, 0) ends up at (6, 0, 0) in the world.
GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return CloneBatched(original, parent, nullptr, nullptr);
}

// False when there is no world. Asking about a world without a template store gives it an empty
// one.
bool IsTemplate(const GameObject& obj) {
    World* w = World::CurrentOrNull();
    return w && Data::TemplateStore::Of(*w).Contains(obj);
}
