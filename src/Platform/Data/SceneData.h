#pragma once
// The loader's inner forms, shared by the value kinds, the scene and template files and cloning.
// A file is read in two steps: Parse turns the text into a Plan (every value checked, every
// reference resolved against the plan's own object tree, templates expanded) without touching the
// world; Build then makes the objects. A plan with errors is never built.
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "Platform/Data/Reflect.h"

class World;

namespace Data {

using Json = nlohmann::json;

struct ShapeNode;
struct Plan;

// A reference as written in a file, resolved after the whole file is read.
struct RefTarget {
    std::string text;     // "/A/B", "./Child", "@Prefabs/x"
    std::string pointer;  // where it was written, for error lines
    const ShapeNode* holder = nullptr;
    const TypeInfo* component = nullptr;  // null: the object itself
    // Resolved: an object of the plan, or a template root.
    const ShapeNode* node = nullptr;
    std::shared_ptr<const Plan> tmpl;
};

// A parsed value: lists, records and bindings hold their parts in order.
struct Value {
    std::variant<std::monostate, bool, long long, double, std::string, std::array<float, 4>,
                 std::unique_ptr<RefTarget>, std::vector<Value>>
        v;
};

struct ComponentOp {
    int index = 0;  // in the object's component list (0 is its Transform)
    bool add = false;
    std::optional<bool> enabled;
    std::vector<std::pair<const DataField*, Value>> fields;
};

// One object of a plan. Instances of templates bring the template's objects along as Cloned nodes,
// so references may reach into them and entries may override them.
struct ShapeNode {
    enum class Kind : uint8_t { New, Instance, Cloned };
    Kind kind = Kind::New;
    std::string name = "GameObject";
    ShapeNode* parent = nullptr;
    std::vector<ShapeNode*> children;
    std::vector<const TypeInfo*> components;  // [0] is Transform
    bool devOnly = false;                     // itself or an ancestor
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<Vector3> position, scale;
    std::optional<Quaternion> rotation;
    std::vector<ComponentOp> ops;
    std::shared_ptr<const Plan> tmpl;  // Instance: the template it copies
    mutable GameObject* built = nullptr;
};

struct Plan {
    std::string file;  // as shown in error lines
    std::string key;   // templates: the assets-relative path without ".json"
    std::deque<ShapeNode> nodes;
    std::vector<ShapeNode*> roots;
    ShapeNode& NewNode() { return nodes.emplace_back(); }
};

struct ParseContext {
    std::string file;
    std::vector<std::string>* errors = nullptr;
    std::string pointer;
    const ShapeNode* holder = nullptr;
    std::vector<RefTarget*> refs;
    std::vector<std::string> reportedTemplates;

    void Error(std::string_view what);
    void ErrorAt(std::string_view pointer, std::string_view what);
    struct Scope {
        ParseContext& ctx;
        size_t length;
        ~Scope() { ctx.pointer.resize(length); }
    };
    [[nodiscard]] Scope Push(std::string_view key);
    [[nodiscard]] Scope Push(size_t index);
};

class TemplateStore;
struct StoreContext {
    TemplateStore* store = nullptr;  // only references to templates need it
};

// Pairs the objects of an original tree with their copies.
class CloneMap {
public:
    void Add(const GameObject* original, GameObject* copy);
    GameObject* Find(const GameObject* original) const;
    const std::vector<std::pair<const GameObject*, GameObject*>>& pairs() const { return pairs_; }
    // Empty again, keeping the room (a map reused clone after clone).
    void Clear() {
        pairs_.clear();
        index_.clear();
    }

private:
    std::vector<std::pair<const GameObject*, GameObject*>> pairs_;
    std::unordered_map<const GameObject*, GameObject*> index_;
};

// "a number, got \"ten\"" style descriptions of what a file holds.
std::string Got(const Json& j);
const Json& AsJson(const void* json);

// Path rules shared by resources and template references: relative, no "..", no empty parts.
bool SafeRelativePath(std::string_view path, std::string* why);

// Templates by assets-relative path ("Prefabs/Zombies/fat"), parsed once and kept.
struct TemplateResult {
    std::shared_ptr<const Plan> plan;
    const std::vector<std::string>* errors = nullptr;  // the template file's own problems
    bool missing = false;
};
TemplateResult LoadTemplatePlan(const std::string& key);
void ForgetTemplatePlans();

// Which file a path reaches (links followed), its size and its last change: equal stamps, same contents.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t seconds = 0, nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
    // None when the file cannot be reached; a C string, so asking allocates nothing.
    static std::optional<FileStamp> Of(const char* file);
};
// Resources' quick way back to a template it has loaded: the plan noted for path while the assets
// folder is the same and the noted file still has the noted stamp (one stat, nothing allocated). Null
// means the full lookup, which reads an edited file again. ForgetTemplatePlans forgets these too.
std::shared_ptr<const Plan> NotedResourcePlan(std::string_view path);
// stamp is taken before the full lookup reads the file, so an edit made meanwhile is seen next time.
void NoteResourcePlan(std::string_view path, std::string file, FileStamp stamp,
                      std::shared_ptr<const Plan> plan);

// Reading files.
std::shared_ptr<Plan> ParseScene(std::string_view text, const std::string& file,
                                 std::vector<std::string>& errors);
std::shared_ptr<Plan> ParseTemplate(std::string_view text, const std::string& file, const std::string& key,
                                    std::vector<std::string>& errors);
// The file name as error lines show it, as it was named (links are not followed): "assets/Scenes/x.json".
std::string DisplayName(const std::filesystem::path& assets, const std::filesystem::path& file);
// Where file really is (links followed) when that lies inside the assets folder (also followed);
// none when it leads out of it.
std::optional<std::filesystem::path> ConfinedPath(const std::filesystem::path& file,
                                                  const std::filesystem::path& assets);
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* why);

// Making the objects of a plan under parent (null: the scene root); returns the roots made.
std::vector<GameObject*> BuildPlan(const Plan& plan, Transform* parent, TemplateStore& store);

// The templates built in a world: inactive trees under a hidden holder that survives scene loads.
class TemplateStore {
public:
    static TemplateStore& Of(World& world);
    // The root of the template built from plan, building it the first time.
    GameObject* Root(const std::shared_ptr<const Plan>& plan);
    Transform& Holder();
    bool Contains(const GameObject& obj) const;

private:
    struct Entry {
        std::shared_ptr<const Plan> plan;
        Ref<GameObject> root;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;  // reused, so finding a built template allocates nothing
    Ref<GameObject> holder_;
};

// Copies a tree with every registered field, without running any hook (the caller batches).
GameObject& CloneTree(const GameObject& original, Transform* parent, CloneMap& map);

}  // namespace Data
