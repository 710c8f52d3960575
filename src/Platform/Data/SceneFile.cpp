// Reading scene and template files into plans, resolving their references, and building them.
#include <fmt/format.h>

#include "Platform/Core/Application.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FileRead.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/World.h"
#include "Platform/Data/SceneData.h"

namespace fs = std::filesystem;

namespace Data {

namespace {

// Roots are read at depth 0, so an object at depth 64 still passes and one at 65 is refused.
// ReadObject and ReadChild both test it, because a merged template child doesn't pass through
// ReadObject.
constexpr int kMaxDepth = 64;
// ErrorAt adds one closing note when the list holds exactly this many entries, which makes 201,
// and drops whatever comes later. The count includes entries the caller's list already held.
constexpr size_t kMaxErrors = 200;

// Escapes a key by the JSON Pointer rules, so that a '/' inside a key can't be taken for a step:
// "a/b~c" becomes "a~1b~0c".
std::string EscapePointer(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace

void ParseContext::Error(std::string_view what) { ErrorAt(pointer, what); }

void ParseContext::ErrorAt(std::string_view where, std::string_view what) {
    if (errors->size() == kMaxErrors) errors->push_back(file + ": more problems follow; fix these first");
    if (errors->size() > kMaxErrors) return;
    // The top of the document has an empty pointer, which is shown as "/".
    errors->push_back(fmt::format("{}: {}: {}", file, where.empty() ? "/" : where, what));
}

// Appends a key to the pointer and gives the Scope the length from before, which is all it takes
// to cut the key off again. Callers keep the Scope in a named variable for as long as errors
// should carry this key.
ParseContext::Scope ParseContext::Push(std::string_view key) {
    size_t n = pointer.size();
    pointer += '/';
    pointer += EscapePointer(key);
    return Scope{*this, n};
}

ParseContext::Scope ParseContext::Push(size_t index) {
    size_t n = pointer.size();
    pointer += '/';
    pointer += std::to_string(index);
    return Scope{*this, n};
}

// Judges the text alone and never touches the disk; ConfinedPath is the check that follows links.
// The reason is written only on refusal, and why may be null.
bool SafeRelativePath(std::string_view path, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (path.empty()) return fail("the path is empty");
    if (path.front() == '/') return fail("absolute paths are refused");
    if (path.find('\0') != std::string_view::npos) return fail("the path holds a NUL character");
    if (path.find('\\') != std::string_view::npos) return fail("write paths with '/'");
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size, and finds an empty part. With < the loop would end there and accept the path.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return fail("\"..\" is refused: paths stay inside the assets folder");
        if (part.empty() || part == ".") return fail("the path has an empty or \".\" part");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Names a file from the assets folder down, for messages: with assets "/game/Assets", the file
// "/game/Assets/Scenes/a.json" becomes "Assets/Scenes/a.json". A file outside the folder keeps its
// path as given.
std::string DisplayName(const fs::path& assets, const fs::path& file) {
    std::error_code ec;
    fs::path folder = fs::absolute(assets, ec).lexically_normal();
    // A folder written with a trailing slash has an empty last part after normalising; dropping it
    // makes filename() the folder's own name.
    if (folder.filename().empty()) folder = folder.parent_path();
    fs::path rel = fs::absolute(file, ec).lexically_normal().lexically_relative(folder);
    if (ec || rel.empty() || *rel.begin() == ".." || folder.filename().empty()) return file.string();
    return (folder.filename() / rel).generic_string();
}

// Resolves links on both sides, then demands that every part of the assets path leads the file's
// path. Comparing part by part keeps "/game/assets2" from passing for "/game/assets", as a plain
// string prefix would. The file itself need not exist, since weakly_canonical resolves only the
// part that does.
std::optional<fs::path> ConfinedPath(const fs::path& file, const fs::path& assets) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(file, ec);
    if (ec) return std::nullopt;
    fs::path root = fs::weakly_canonical(assets, ec);
    if (ec) return std::nullopt;
    auto r = root.begin(), f = real.begin();
    for (; r != root.end(); ++r, ++f) {
        if (r->empty()) continue;  // the empty last part of a folder written with a slash
        if (f == real.end() || *r != *f) return std::nullopt;
    }
    // The resolved path is returned, not the one passed in, so the caller opens exactly what was
    // compared.
    return real;
}

std::optional<std::string> ReadFile(const fs::path& file, std::string* why) {
    return ReadRegularFile(file, why);
}

namespace {

// Turns JSON text into a document; syntax errors name their line and column.
std::optional<Json> ParseJson(std::string_view text, ParseContext& ctx) {
    try {
        // The last two arguments make syntax errors throw and let the files contain comments.
        return Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n')
                ++line, column = 1;
            else
                ++column;
        }
        std::string what = e.what();
        if (auto pos = what.find("parse error"); pos != std::string::npos) what = what.substr(pos);
        if (auto pos = what.find(": "); pos != std::string::npos) what = what.substr(pos + 2);
        ctx.errors->push_back(fmt::format("{}: line {}, column {}: {}", ctx.file, line, column, what));
        return std::nullopt;
    } catch (const Json::exception& e) {
        // A number too large for any type: nlohmann reports it without a position.
        std::string what = e.what();
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        ctx.errors->push_back(fmt::format("{}: {}", ctx.file, what));
        return std::nullopt;
    }
}

// Turns JSON objects into ShapeNodes of one plan. Most errors are recorded in the context and
// reading goes on, so one run reports as many problems as it can; ParseScene and ParseTemplate
// then withhold the plan if anything was recorded.
class Reader {
public:
    Reader(Plan& plan, ParseContext& ctx) : plan_(plan), ctx_(ctx) {}

    // Gives null only when the value is no object or lies too deep; a node with faulty keys is
    // still returned, so its children and references get checked too. The parent link is set here,
    // but adding the node to a list of children or roots is left to the caller.
    ShapeNode* ReadObject(const Json& j, ShapeNode* parent, int depth) {
        if (!j.is_object()) {
            ctx_.Error("expected an object, got " + Got(j));
            return nullptr;
        }
        if (depth > kMaxDepth) {
            ctx_.Error(fmt::format("objects are nested deeper than {} levels", kMaxDepth));
            return nullptr;
        }
        // This reference is held while nested objects add more nodes, and other nodes keep
        // pointers to it, so the plan's storage must not move its nodes as it grows.
        ShapeNode& node = plan_.NewNode();
        node.parent = parent;
        node.devOnly = parent && parent->devOnly;
        // A component's place in this list is its index on the built object. The Transform takes
        // 0, so the first component added to a new object gets 1.
        node.components.push_back(&TypeOf<Transform>());
        // The template must be expanded before the entry's own keys are read: these override the
        // template's name, and its children and components have to be present for entries to match
        // them.
        if (auto it = j.find("template"); it != j.end()) {
            auto scope = ctx_.Push("template");
            ExpandTemplate(*it, node);
        }
        ReadInto(j, node, depth);
        return &node;
    }

private:
    // Copies only the template's shape: names, component types and the tree of children. Values
    // such as position, tag and fields aren't copied, because the clone made in Builder::Create
    // brings them along. What the entry sets later is recorded on top of this.
    void ExpandTemplate(const Json& j, ShapeNode& node) {
        if (!j.is_string()) {
            ctx_.Error("expected a template path (\"Prefabs/Soldiers/soldier0\"), got " + Got(j));
            return;
        }
        std::string key = j.get<std::string>();
        auto plan = Template(key);
        if (!plan) return;
        const ShapeNode& root = *plan->roots.front();
        node.kind = ShapeNode::Kind::Instance;
        node.tmpl = plan;
        node.name = root.name;
        node.components = root.components;
        for (const ShapeNode* child : root.children) CopyShape(*child, node);
    }

    void CopyShape(const ShapeNode& src, ShapeNode& parent) {
        ShapeNode& n = plan_.NewNode();
        // Each descendant becomes Cloned whatever its kind in the template's own plan, even if it
        // was an instance there: one clone of the outer template already contains it.
        n.kind = ShapeNode::Kind::Cloned;
        n.name = src.name;
        n.parent = &parent;
        n.devOnly = parent.devOnly || src.devOnly;
        n.components = src.components;
        parent.children.push_back(&n);
        for (const ShapeNode* child : src.children) CopyShape(*child, n);
    }

    // Loads a template's plan by key, or records why not and gives null. The '@' belongs to
    // references in component fields, where it tells a template from an object path; a "template"
    // key always names a template.
    std::shared_ptr<const Plan> Template(const std::string& key) {
        if (!key.empty() && key.front() == '@') {
            ctx_.Error("write the template path without '@'");
            return nullptr;
        }
        std::string why;
        if (!SafeRelativePath(key, &why)) {
            ctx_.Error("refused template path \"" + key + "\": " + why);
            return nullptr;
        }
        TemplateResult r = LoadTemplatePlan(key);
        if (r.missing) {
            ctx_.Error("no template \"" + key + "\" (" + key + ".json in the assets folder)");
            return nullptr;
        }
        if (!r.plan) {
            ctx_.Error("the template \"" + key + "\" has errors");
            ReportTemplateErrors(ctx_, key, r.errors);
            return nullptr;
        }
        return r.plan;
    }

public:
    // Copies a template's own errors into this file's list, once per key, so ten uses of a faulty
    // template don't repeat them ten times. Each use still gets its own line from the caller. The
    // entries are pushed as they stand, without this file's name and pointer.
    static void ReportTemplateErrors(ParseContext& ctx, const std::string& key,
                                     const std::vector<std::string>* errors) {
        if (!errors) return;
        for (const auto& k : ctx.reportedTemplates)
            if (k == key) return;
        ctx.reportedTemplates.push_back(key);
        for (const auto& e : *errors) ctx.errors->push_back(e);
    }

private:
    template <class T>
    bool ReadOptional(const Json& j, const char* key, const ValueType& type, std::optional<T>& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        auto scope = ctx_.Push(key);
        Value v;
        if (!type.Parse(&*it, v, ctx_)) return false;
        StoreContext none;
        T value{};
        type.Store(v, &value, none);  // plain kinds never touch the store
        out = value;
        return true;
    }

    // Serves new objects, template instances and cloned children alike. It writes only what the
    // entry mentions, so an absent key leaves the optional unset and Finish keeps the object's
    // existing value.
    void ReadInto(const Json& j, ShapeNode& node, int depth) {
        static const char* const keys[] = {"name",  "tag",        "active",   "position", "rotation",
                                           "scale", "components", "children", "template", "devOnly"};
        // An unknown key is reported but doesn't stop the rest from being read. "template" counts
        // as known here because ReadObject has already dealt with it.
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) {
                auto scope = ctx_.Push(key);
                ctx_.Error("unknown key \"" + key +
                           "\" (objects have name, tag, active, position, rotation, scale, "
                           "components, children, template, devOnly)");
            }
        }
        if (auto it = j.find("name"); it != j.end()) {
            auto scope = ctx_.Push("name");
            if (it->is_string())
                node.name = it->get<std::string>();
            else
                ctx_.Error("expected a string, got " + Got(*it));
        }
        ReadOptional(j, "tag", StringType(), node.tag);
        ReadOptional(j, "active", BoolType(), node.active);
        ReadOptional(j, "position", Vector3Type(), node.position);
        ReadOptional(j, "rotation", QuaternionType(), node.rotation);
        ReadOptional(j, "scale", Vector3Type(), node.scale);
        std::optional<bool> devOnly;
        ReadOptional(j, "devOnly", BoolType(), devOnly);
        // Can only switch the flag on: "devOnly": false doesn't lift what came from the parent. It
        // has to be read before the children, as ReadObject copies the parent's flag into each new
        // child.
        if (devOnly && *devOnly) node.devOnly = true;
        if (auto it = j.find("components"); it != j.end()) {
            auto scope = ctx_.Push("components");
            if (!it->is_array()) {
                ctx_.Error("expected an array of components, got " + Got(*it));
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    auto s = ctx_.Push(i);
                    ReadComponent((*it)[i], node);
                }
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            auto scope = ctx_.Push("children");
            if (!it->is_array()) {
                ctx_.Error("expected an array of objects, got " + Got(*it));
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    auto s = ctx_.Push(i);
                    ReadChild((*it)[i], node, depth);
                }
            }
        }
    }

    void ReadChild(const Json& j, ShapeNode& parent, int depth) {
        // Under a template instance, an entry naming one of the template's children changes that child.
        if (parent.kind != ShapeNode::Kind::New && j.is_object() && !j.contains("template")) {
            if (auto name = j.find("name"); name != j.end() && name->is_string()) {
                std::vector<ShapeNode*> matches;
                for (ShapeNode* c : parent.children)
                    if (c->kind == ShapeNode::Kind::Cloned && c->name == name->get<std::string>())
                        matches.push_back(c);
                if (matches.size() > 1) {
                    auto s = ctx_.Push("name");
                    ctx_.Error(fmt::format(
                        "\"{}\" names {} children of the template; the entry needs it to be unique",
                        name->get<std::string>(), matches.size()));
                    return;
                }
                if (matches.size() == 1) {
                    if (depth + 1 > kMaxDepth) {
                        ctx_.Error(fmt::format("objects are nested deeper than {} levels", kMaxDepth));
                        return;
                    }
                    // Merges into the existing clone, which is already in the parent's list and so
                    // isn't pushed again.
                    ReadInto(j, *matches.front(), depth + 1);
                    return;
                }
            }
        }
        if (ShapeNode* child = ReadObject(j, &parent, depth + 1)) parent.children.push_back(child);
    }

    // Records one ComponentOp: which component it concerns, whether it must be added, and the
    // values to store. Nothing is created here; Builder adds the component in Finish and stores
    // the values in ApplyFields.
    void ReadComponent(const Json& j, ShapeNode& node) {
        if (!j.is_object()) {
            ctx_.Error("expected a component ({\"type\": \"Name\", fields...}), got " + Got(j));
            return;
        }
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) {
            auto s = ctx_.Push("type");
            ctx_.Error(typeIt == j.end() ? "a component needs its \"type\""
                                         : "expected a type name, got " + Got(*typeIt));
            return;
        }
        std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = Reflection::FindType(typeName);
        if (!type) {
            auto s = ctx_.Push("type");
            ctx_.Error("unknown component type \"" + typeName + "\"");
            return;
        }
        // The Transform is in the list from the start, and its values come from the object's own
        // keys, so an entry for it would be a second way to set them.
        if (type == &TypeOf<Transform>()) {
            auto s = ctx_.Push("type");
            ctx_.Error("every object has its Transform: set it with position, rotation and scale");
            return;
        }
        ComponentOp op;
        // The n-th entry of a type on a template instance changes the instance's n-th component of it.
        int seen = 0;
        // Counts the earlier entries of this type. For an instance with components [Transform, A,
        // B, A], the first A entry gets index 1, the second index 3, and the third finds no match
        // and is added at index 4. On a new object every entry adds a component.
        for (const ComponentOp& o : node.ops)
            if (node.components[size_t(o.index)] == type) ++seen;
        op.index = -1;
        if (node.kind != ShapeNode::Kind::New) {
            int k = 0;
            for (size_t i = 0; i < node.components.size(); ++i)
                if (node.components[i] == type && k++ == seen) {
                    op.index = int(i);
                    break;
                }
        }
        if (op.index < 0) {
            if (!type->create) {
                auto s = ctx_.Push("type");
                ctx_.Error(typeName + " cannot be created (it is abstract or has no default constructor)");
                return;
            }
            op.add = true;
            // Takes the index before the push. It holds only if the built object's components grow
            // in this same order, one for each op with add set, since ApplyFields finds the
            // component by this number.
            op.index = int(node.components.size());
            node.components.push_back(type);
        }
        const ShapeNode* outerHolder = ctx_.holder;
        // References parsed from the fields need to know which object they sit on: "./Child" and
        // "../Sibling" start from the holder.
        ctx_.holder = &node;
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            auto s = ctx_.Push(key);
            // Tested before the field lookup, so a reflected field named "enabled" is never
            // reached through this key.
            if (key == "enabled") {
                if (value.is_boolean())
                    op.enabled = value.get<bool>();
                else
                    ctx_.Error("expected true or false, got " + Got(value));
                continue;
            }
            const DataField* field = Reflection::FindField(*type, key);
            if (!field) {
                ctx_.Error(typeName + " has no field \"" + key + "\"");
                continue;
            }
            // Kept even when it fails: the references it recorded are resolved (and reported) later.
            Value v;
            field->type->Parse(&value, v, ctx_);
            op.fields.emplace_back(field, std::move(v));
        }
        ctx_.holder = outerHolder;
        node.ops.push_back(std::move(op));
    }

    Plan& plan_;
    ParseContext& ctx_;
};

// ---- references ----

std::string PathOf(const ShapeNode* n) {
    std::string p;
    for (; n; n = n->parent) p = "/" + n->name + p;
    return p.empty() ? "/" : p;
}

// Children by name for long lists (a scene's roots), so that resolving stays linear.
class NameIndex {
public:
    // The first node of the name and how many carry it.
    std::pair<const ShapeNode*, int> Find(const std::vector<ShapeNode*>& list, std::string_view name) {
        if (list.size() <= 16) {
            const ShapeNode* found = nullptr;
            int count = 0;
            for (const ShapeNode* c : list) {
                if (c->name != name) continue;
                if (!found) found = c;
                ++count;
            }
            return {found, count};
        }
        auto& index = lists_[&list];
        if (index.empty())
            for (const ShapeNode* c : list) {
                auto& e = index[c->name];
                if (!e.first) e.first = c;
                ++e.second;
            }
        auto it = index.find(name);
        return it == index.end() ? std::pair<const ShapeNode*, int>{nullptr, 0} : it->second;
    }

private:
    std::unordered_map<const void*, std::unordered_map<std::string_view, std::pair<const ShapeNode*, int>>>
        lists_;
};

void Resolve(RefTarget& r, const Plan& plan, ParseContext& ctx, NameIndex& names) {
    const std::string& text = r.text;
    auto fail = [&](const std::string& what) { ctx.ErrorAt(r.pointer, what); };
    const TypeInfo* want = r.component;
    auto hasComponent = [&](const std::vector<const TypeInfo*>& list) {
        if (!want) return true;
        for (const TypeInfo* t : list)
            if (Reflection::IsA(*t, *want)) return true;
        return false;
    };
    if (text.empty()) {
        fail("an empty reference: write null for none");
        return;
    }
    if (text.front() == '@') {
        std::string key = text.substr(1), why;
        if (!SafeRelativePath(key, &why)) {
            fail("refused template path \"" + key + "\": " + why);
            return;
        }
        TemplateResult t = LoadTemplatePlan(key);
        if (t.missing) return fail("no template \"" + key + "\" (" + key + ".json in the assets folder)");
        if (!t.plan) {
            fail("the template \"" + key + "\" has errors");
            Reader::ReportTemplateErrors(ctx, key, t.errors);
            return;
        }
        // front() relies on the plan having a root, which ParseTemplate demands of each plan it
        // returns.
        if (!hasComponent(t.plan->roots.front()->components))
            return fail("the template \"" + key + "\" has no " + want->name + " on its root");
        r.tmpl = t.plan;
        return;
    }
    // cur == nullptr stands for the top of the file, whose objects are the plan's roots.
    const ShapeNode* cur = nullptr;
    std::string_view rest = text;
    if (rest.front() == '/') {
        rest.remove_prefix(1);
        if (rest.empty()) return fail("\"/\" names no object: write \"/A\"");
    } else if (rest == "." || rest == ".." || rest.starts_with("./") || rest.starts_with("../")) {
        // A relative path starts at the holder itself. From Body under Soldier, "../Gun" steps up
        // to Soldier and then finds its child Gun. From a root, ".." leads to the top of the file,
        // so "../B" finds another root.
        cur = r.holder;
    } else {
        return fail(
            "\"" + text +
            "\" is not a reference: write \"/A/B\", \"./Child\", \"../Sibling\" or \"@path/to/template\"");
    }
    while (true) {
        size_t slash = rest.find('/');
        // On the last part slash is npos, and substr then takes all that is left.
        std::string_view part = rest.substr(0, slash);
        if (part.empty()) return fail("\"" + text + "\" has an empty part");
        if (part == "..") {
            if (!cur) return fail("\"" + text + "\" goes above the top of the file");
            cur = cur->parent;
        } else if (part != ".") {
            auto [found, count] = names.Find(cur ? cur->children : plan.roots, part);
            std::string where = cur ? "\"" + PathOf(cur) + "\"" : "the top of the file";
            if (count == 0)
                return fail("\"" + text + "\" resolves to nothing: " + where + " has no child \"" +
                            std::string(part) + "\"");
            if (count > 1)
                return fail(fmt::format("\"{}\" is ambiguous: {} children of {} are named \"{}\"", text,
                                        count, where, part));
            cur = found;
        }
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    // Paths such as "/." or a root's ".." are walked without error but end at the top of the file,
    // which is no object.
    if (!cur) return fail("\"" + text + "\" names no object");
    if (!hasComponent(cur->components)) return fail("\"" + text + "\" has no " + want->name);
    // Without dev mode the target isn't built, so an object that is built would be left with a
    // reference to nothing. A devOnly holder may point there, as it is left out too.
    if (cur->devOnly && !r.holder->devOnly)
        return fail("\"" + text + "\" is a devOnly object, which is left out without --dev");
    r.node = cur;
}

// Runs after the whole file has been read, because a reference may name an object further down.
// ctx.refs holds plain pointers, so the targets must stay at their addresses until then, even
// though the values holding them are moved into the ops.
void ResolveAll(Plan& plan, ParseContext& ctx) {
    NameIndex names;
    for (RefTarget* r : ctx.refs) Resolve(*r, plan, ctx, names);
    ctx.refs.clear();
}

}  // namespace

// Appends its errors to the caller's list and gives a plan only if it added none. A file without
// "objects" is valid and gives a plan with no roots.
std::shared_ptr<Plan> ParseScene(std::string_view text, const std::string& file,
                                 std::vector<std::string>& errors) {
    size_t before = errors.size();
    auto plan = std::make_shared<Plan>();
    plan->file = file;
    ParseContext ctx;
    ctx.file = file;
    ctx.errors = &errors;
    auto doc = ParseJson(text, ctx);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        ctx.Error("a scene file holds {\"objects\": [...]}, got " + Got(*doc));
        return nullptr;
    }
    for (const auto& [key, value] : doc->items())
        if (key != "objects") {
            auto s = ctx.Push(key);
            ctx.Error("unknown key \"" + key + "\" (a scene file holds \"objects\")");
        }
    auto it = doc->find("objects");
    if (it != doc->end()) {
        auto s = ctx.Push("objects");
        if (!it->is_array()) {
            ctx.Error("expected an array of objects, got " + Got(*it));
        } else {
            Reader reader(*plan, ctx);
            for (size_t i = 0; i < it->size(); ++i) {
                auto si = ctx.Push(i);
                if (ShapeNode* n = reader.ReadObject((*it)[i], nullptr, 0)) plan->roots.push_back(n);
            }
        }
    }
    // Done even when reading recorded errors, so that bad references are reported in the same run.
    ResolveAll(*plan, ctx);
    return errors.size() == before ? plan : nullptr;
}

// Here the whole document is one object, the template's root, where a scene has a list. Paths in
// it start with the root's name, as in "/Soldier/Gun".
std::shared_ptr<Plan> ParseTemplate(std::string_view text, const std::string& file, const std::string& key,
                                    std::vector<std::string>& errors) {
    size_t before = errors.size();
    auto plan = std::make_shared<Plan>();
    plan->file = file;
    plan->key = key;
    ParseContext ctx;
    ctx.file = file;
    ctx.errors = &errors;
    auto doc = ParseJson(text, ctx);
    if (!doc) return nullptr;
    Reader reader(*plan, ctx);
    if (ShapeNode* root = reader.ReadObject(*doc, nullptr, 0)) plan->roots.push_back(root);
    ResolveAll(*plan, ctx);
    return errors.size() == before && !plan->roots.empty() ? plan : nullptr;
}

// ---- building ----

namespace {

// Builds in two passes: Create and Finish make the objects and components, then ApplyFields stores
// the values. The passes are joined by node.built, which Create and Finish set and ApplyFields
// reads.
class Builder {
public:
    explicit Builder(TemplateStore& store) : store_(store) {}

    GameObject* Create(const ShapeNode& node, Transform* parent) {
        // Leaving here skips the whole subtree: its nodes keep a null built, and ApplyFields
        // passes over them.
        if (node.devOnly && !Application::devMode()) return nullptr;
        GameObject* obj = nullptr;
        if (node.kind == ShapeNode::Kind::Instance) {
            GameObject* root = store_.Root(node.tmpl);
            CloneMap map;
            obj = &CloneTree(*root, parent, map);
            // The clone has the name of the template's root; the node has that same name unless
            // the entry gave another.
            obj->name = node.name;
        } else {
            obj = &GameObject::Create(node.name, parent);
        }
        node.built = obj;
        Finish(node, *obj);
        return obj;
    }

    // Every object exists now: fields may refer to any of them.
    void ApplyFields(const Plan& plan) {
        StoreContext ctx{&store_};
        for (const ShapeNode& node : plan.nodes) {
            if (!node.built) continue;
            for (const ComponentOp& op : node.ops) {
                Component* c = node.built->components()[size_t(op.index)].get();
                // Only a Behaviour can be switched on or off; for other components the value has
                // no effect. Leaving "enabled" out keeps the state the component already has.
                if (op.enabled)
                    if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(*op.enabled);
                for (const auto& [field, value] : op.fields) field->type->Store(value, field->At(c), ctx);
            }
        }
    }

private:
    // Applies what the file says to an object that already exists, whether new or cloned, then
    // goes down to its children. Optionals that aren't set leave a clone's values untouched.
    void Finish(const ShapeNode& node, GameObject& obj) {
        if (node.tag) obj.SetTag(*node.tag);
        if (node.active) obj.SetActive(*node.active);
        Transform& t = obj.transform();
        if (node.position) t.SetLocalPosition(*node.position);
        if (node.rotation) t.SetLocalRotation(*node.rotation);
        if (node.scale) t.SetLocalScale(*node.scale);
        // Components are added in the order they were read, which is what makes the indices
        // recorded by ReadComponent fit.
        for (const ComponentOp& op : node.ops)
            if (op.add) obj.AddComponent(*node.components[size_t(op.index)]);
        // Cloned children come first and in the clone's own order.
        size_t cloned = 0;
        for (const ShapeNode* child : node.children) {
            if (child->kind == ShapeNode::Kind::Cloned) {
                child->built = nullptr;
                if (child->devOnly && !Application::devMode()) continue;  // the template was built without it
                Transform* ct = t.GetChild(int(cloned++));
                child->built = ct ? &ct->gameObject() : nullptr;
                if (child->built) Finish(*child, *child->built);
            } else {
                // Adds the child to the object as well, through the parent passed along, so the
                // returned pointer isn't needed.
                Create(*child, &t);
            }
        }
    }

    TemplateStore& store_;
};

}  // namespace

// Returns the built roots in plan order. Roots left out as devOnly aren't in the result, so its
// positions need not match plan.roots. The plan is const, yet its nodes carry the build's state in
// built, so two builds of one plan must not overlap.
std::vector<GameObject*> BuildPlan(const Plan& plan, Transform* parent, TemplateStore& store) {
    // A node skipped this time may still point to an object from an earlier build, and ApplyFields
    // would store values into that one.
    for (const ShapeNode& n : plan.nodes) n.built = nullptr;
    World& world = World::Current();
    // Stays open across both passes, so the fields have been stored by the time the batch ends on
    // return.
    World::Batch batch(world);
    Builder builder(store);
    std::vector<GameObject*> roots;
    for (const ShapeNode* root : plan.roots)
        if (GameObject* g = builder.Create(*root, parent)) roots.push_back(g);
    builder.ApplyFields(plan);
    return roots;
}

}  // namespace Data
