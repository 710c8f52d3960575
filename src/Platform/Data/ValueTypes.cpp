// The value kinds a data field can have: how each reads from JSON, goes into its member and is
// copied into a clone.
#include <fmt/format.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "Platform/Core/Transform.h"
#include "Platform/Data/EventBinding.h"
#include "Platform/Data/SceneData.h"

namespace Data {

// ValueType::Parse takes its JSON as a void pointer; this turns it back without a check, so the
// pointer must really lead to a Json.
const Json& AsJson(const void* json) { return *static_cast<const Json*>(json); }

// Describes a value for the end of an error line. Objects and arrays are only named, as printing
// them could flood the log.
std::string Got(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = j.get<std::string>();
            // Keeps the quoted text to 40 bytes: a longer string gives its first 37 and three
            // dots.
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            // The cut may fall inside a UTF-8 character, and dump would throw on that by default;
            // replace puts a substitute character there. Dumping also escapes quotes and line
            // breaks, so the message stays on one line.
            return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        default:
            return j.dump();
    }
}

namespace {

// No check is made: the caller's kind must match the real type of the member behind the pointer.
template <class T>
T& As(void* p) {
    return *static_cast<T*>(p);
}
template <class T>
const T& As(const void* p) {
    return *static_cast<const T*>(p);
}

// Hands ok back so that a caller can report and leave in one statement. The message is put
// together only on failure.
bool Expect(bool ok, const Json& j, const char* what, ParseContext& ctx) {
    if (!ok) ctx.Error(fmt::format("expected {}, got {}", what, Got(j)));
    return ok;
}

// A finite number that fits a float.
bool ReadFloat(const Json& j, double& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    // Tested before anything narrows the value to float, since converting a double outside the
    // float range is undefined. So 1e39 is refused, and out keeps its old value.
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) return false;
    out = v;
    return true;
}

// Shows the pattern the kinds follow: Parse leaves a checked value in one alternative of Value,
// and Store takes the same alternative out. The two must agree, because std::get throws on a
// mismatch. Numbers and strings are not taken as booleans.
class BoolKind final : public ValueType {
public:
    std::string Describe() const override { return "true or false"; }
    bool Parse(const void* json, Value& out, ParseContext& ctx) const override {
        const Json& j = AsJson(json);
        if (!Expect(j.is_boolean(), j, "true or false", ctx)) return false;
        out.v = j.get<bool>();
        return true;
    }
    void Store(const Value& v, void* dst, StoreContext&) const override {
        As<bool>(dst) = std::get<bool>(v.v);
    }
    void Copy(const void* src, void* dst, const CloneMap&) const override { As<bool>(dst) = As<bool>(src); }
};

// Accepts whole numbers however they are written: 3, 3.0 and 1e3 pass, 3.5 does not. The value
// travels as long long and is narrowed in Store, which relies on the range check made here.
class IntKind final : public ValueType {
public:
    std::string Describe() const override { return "an integer"; }
    bool Parse(const void* json, Value& out, ParseContext& ctx) const override {
        const Json& j = AsJson(json);
        long long v = 0;
        bool ok = false;
        if (j.is_number_integer()) {
            // Large positive numbers need their own test: read as long long, 18446744073709551615
            // would turn into -1 and pass the range check.
            if (j.is_number_unsigned()) {
                ok = j.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
                v = ok ? static_cast<long long>(j.get<unsigned long long>()) : 0;
            } else {
                v = j.get<long long>();
                ok = v >= INT_MIN && v <= INT_MAX;
            }
        } else if (j.is_number_float()) {
            double d = j.get<double>();
            // The range is checked before the cast below, as converting a double that does not fit
            // an integer is undefined.
            ok = std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX;
            v = ok ? static_cast<long long>(d) : 0;
        }
        if (!Expect(ok, j, "an integer from -2147483648 to 2147483647", ctx)) return false;
        out.v = v;
        return true;
    }
    void Store(const Value& v, void* dst, StoreContext&) const override {
        As<int>(dst) = static_cast<int>(std::get<long long>(v.v));
    }
    void Copy(const void* src, void* dst, const CloneMap&) const override { As<int>(dst) = As<int>(src); }
};

// Integers are welcome too, so 2 and 2.0 give the same result. The double is kept until Store,
// which can narrow it because ReadFloat has checked the range.
class FloatKind final : public ValueType {
public:
    std::string Describe() const override { return "a number"; }
    bool Parse(const void* json, Value& out, ParseContext& ctx) const override {
        const Json& j = AsJson(json);
        double d = 0;
        if (!Expect(ReadFloat(j, d), j, "a number", ctx)) return false;
        out.v = d;
        return true;
    }
    void Store(const Value& v, void* dst, StoreContext&) const override {
        As<float>(dst) = static_cast<float>(std::get<double>(v.v));
    }
    void Copy(const void* src, void* dst, const CloneMap&) const override { As<float>(dst) = As<float>(src); }
};

class StringKind final : public ValueType {
public:
    std::string Describe() const override { return "a string"; }
    bool Parse(const void* json, Value& out, ParseContext& ctx) const override {
        const Json& j = AsJson(json);
        if (!Expect(j.is_string(), j, "a string", ctx)) return false;
        out.v = j.get<std::string>();
        return true;
    }
    void Store(const Value& v, void* dst, StoreContext&) const override {
        // Copied rather than moved, because one plan can be built many times from the same Value.
        As<std::string>(dst) = std::get<std::string>(v.v);
    }
    void Copy(const void* src, void* dst, const CloneMap&) const override {
        As<std::string>(dst) = As<std::string>(src);
    }
};

// Vector2, Vector3, Quaternion (written as Euler degrees) and Color share the array form.
class VectorKind final : public ValueType {
public:
    // Chooses both the accepted lengths and the member type written, so a kind made for one of
    // these must never be used on a member of another.
    enum class Of { Vector2, Vector3, Quaternion, Color };
    explicit VectorKind(Of of) : of_(of) {}
    std::string Describe() const override {
        switch (of_) {
            case Of::Vector2:
                return "an array of 2 numbers";
            case Of::Vector3:
                return "an array of 3 numbers";
            case Of::Quaternion:
                return "an array of 3 numbers (Euler angles in degrees)";
            default:
                return "an array of 3 or 4 numbers from 0 to 1, or \"#rrggbb\" or \"#rrggbbaa\"";
        }
    }
    bool Parse(const void* json, Value& out, ParseContext& ctx) const override {
        const Json& j = AsJson(json);
        // The last 1 is the alpha of a color given without one: [0.2, 0.4, 0.6] becomes (0.2, 0.4,
        // 0.6, 1). The vector types ignore the entries they do not need.
        std::array<float, 4> f{0, 0, 0, 1};
        if (of_ == Of::Color && j.is_string()) {
            // Expect with false serves only to report the error and return false.
            if (!ParseHex(j.get<std::string>(), f)) return Expect(false, j, Describe().c_str(), ctx);
            out.v = f;
            return true;
        }
        // Gives exactly 2 for Vector2, exactly 3 for Vector3 and Quaternion, and 3 or 4 for Color.
        size_t lo = of_ == Of::Vector2 ? 2 : 3, hi = of_ == Of::Color ? 4 : lo;
        bool ok = j.is_array() && j.size() >= lo && j.size() <= hi;
        // The length test above keeps i within the four slots of f. The loop ends at the first bad
        // element, and the error then shows the whole value rather than that element.
        for (size_t i = 0; ok && i < j.size(); ++i) {
            double d = 0;
            ok = ReadFloat(j[i], d);
            f[i] = float(d);
        }
        if (!Expect(ok, j, Describe().c_str(), ctx)) return false;
        if (of_ == Of::Quaternion) {
            // Converted once while parsing, so each build only copies four components. The default
            // 1 in f[3] is replaced by the real w.
            Quaternion q = Quaternion::Euler(f[0], f[1], f[2]);
            f = {q.x, q.y, q.z, q.w};
        }
        out.v = f;
        return true;
    }
    void Store(const Value& v, void* dst, StoreContext&) const override {
        // All four types travel in the same array alternative, so the value does not say which one
        // it is; of_ alone decides how much of it is used.
        const auto& f = std::get<std::array<float, 4>>(v.v);
        switch (of_) {
            case Of::Vector2:
                As<Vector2>(dst) = Vector2(f[0], f[1]);
                break;
            case Of::Vector3:
                As<Vector3>(dst) = Vector3(f[0], f[1], f[2]);
                break;
            case Of::Quaternion:
                As<Quaternion>(dst) = Quaternion(f[0], f[1], f[2], f[3]);
                break;
            case Of::Color:
                As<Color>(dst) = Color(f[0], f[1], f[2], f[3]);
                break;
        }
    }
    void Copy(const void* src, void* dst, const CloneMap&) const override {
        switch (of_) {
            case Of::Vector2:
                As<Vector2>(dst) = As<Vector2>(src);
                break;
            case Of::Vector3:
                As<Vector3>(dst) = As<Vector3>(src);
                break;
            case Of::Quaternion:
                As<Quaternion>(dst) = As<Quaternion>(src);
                break;
            case Of::Color:
                As<Color>(dst) = As<Color>(src);
                break;
        }
    }

private:
    // Reads two digits per channel: "#ff8000" gives 255, 128 and 0, which become 1, about 0.502
    // and 0. With six digits f[3] is not touched and keeps the caller's alpha of 1. On failure f
    // may be partly written, and the caller drops it.
    static bool ParseHex(const std::string& s, std::array<float, 4>& f) {
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Steps over pairs starting after the '#'. The length is 7 or 9, so s[i + 1] always
        // exists, and (i - 1) / 2 turns 1, 3, 5, 7 into channels 0 to 3.
        for (size_t i = 1; i < s.size(); i += 2) {
            unsigned byte = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char c = s[k];
                int d = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
                if (d < 0) return false;
                // Shifts the first digit up by one hex place: for "80" this goes from 8 to 8 * 16
                // + 0 = 128.
                byte = byte * 16 + unsigned(d);
            }
            f[(i - 1) / 2] = float(byte) / 255.0f;
        }
        return true;
    }
    Of of_;
};

class EnumKind final : public ValueType {
public:
    // Keeps a reference to the table, which must outlive this object. The size is that of the enum
    // in bytes, which is all Write and Copy know about its C++ type.
    EnumKind(const EnumTable& table, int size, std::string name)
        : table_(table), size_(size), name_(std::move(name)) {}
    std::string Describe() const override {
        std::string names;
        for (const auto& [v, n] : table_.entries) names += (names.empty() ? "" : ", ") + n;
        return "one of " + names + " (or its number)";
    }
    // Takes a name or a number, but a number must also be in the table, so no unlisted value
    // reaches a member. A miss in any branch falls through to the one error at the end.
    bool Parse(const void* json, Value& out, ParseContext& ctx) const override {
        const Json& j = AsJson(json);
        // A number in quotes is looked up as a name, not converted.
        if (j.is_string()) {
            if (const long long* v = table_.ValueOf(j.get<std::string>())) {
                out.v = *v;
                return true;
            }
        } else if (j.is_number_integer() && !j.is_number_unsigned()) {
            // Negative numbers arrive here; the library holds non-negative ones from parsed text
            // as unsigned, and they take the next branch.
            if (table_.NameOf(j.get<long long>())) {
                out.v = j.get<long long>();
                return true;
            }
        } else if (j.is_number_unsigned() && j.get<unsigned long long>() <= (1ull << 62)) {
            // The bound in the condition keeps the number well inside long long, so the cast
            // cannot change its value before the table is asked.
            if (table_.NameOf(static_cast<long long>(j.get<unsigned long long>()))) {
                out.v = static_cast<long long>(j.get<unsigned long long>());
                return true;
            }
        }
        ctx.Error(fmt::format("expected {} {}, got {}", name_, Describe(), Got(j)));
        return false;
    }
    void Store(const Value& v, void* dst, StoreContext&) const override {
        Write(dst, std::get<long long>(v.v));
    }
    void Copy(const void* src, void* dst, const CloneMap&) const override {
        // A plain byte copy is enough, as an enum holds no references to remap.
        std::memcpy(dst, src, size_t(size_));
    }

private:
    // Writes exactly as many bytes as the enum has; a wider write would run into the members next
    // to it. Sizes other than 1, 2 and 4 are written as 8 bytes.
    void Write(void* dst, long long v) const {
        switch (size_) {
            case 1:
                As<int8_t>(dst) = static_cast<int8_t>(v);
                break;
            case 2:
                As<int16_t>(dst) = static_cast<int16_t>(v);
                break;
            case 4:
                As<int32_t>(dst) = static_cast<int32_t>(v);
                break;
            default:
                As<int64_t>(dst) = static_cast<int64_t>(v);
                break;
        }
    }
    const EnumTable& table_;
    int size_;
    std::string name_;
};

// References: the parse step only records the text; the plan resolves it once the file is read.
class RefKind : public ValueType {
public:
    // A reference may name an object further down the file, so it cannot be looked up yet. Wrong
    // JSON types are reported at once, while a well-formed string that names nothing can only be
    // found out when the plan resolves it.
    bool Parse(const void* json, Value& out, ParseContext& ctx) const override {
        const Json& j = AsJson(json);
        if (j.is_null()) {
            out.v = std::make_unique<RefTarget>();  // an explicit none, which overrides a template's value
            return true;
        }
        if (!j.is_string()) {
            ctx.Error(
                fmt::format("expected a reference (\"/A/B\", \"./Child\", \"../Sibling\", "
                            "\"@path/to/template\" or null), got {}",
                            Got(j)));
            return false;
        }
        auto r = std::make_unique<RefTarget>();
        r->text = j.get<std::string>();
        // Pointer and holder are saved now because the context moves on with the parse, and both
        // belong to the place where the reference was written.
        r->pointer = ctx.pointer;
        r->holder = ctx.holder;
        r->component = Component();
        // The raw pointer stays good when r is moved into out, since moving a unique_ptr leaves
        // the object where it is. It is valid for as long as that Value keeps its target.
        ctx.refs.push_back(r.get());
        out.v = std::move(r);
        return true;
    }
    // The part shared by all reference kinds: find the object first, then let the subclass write
    // its own type of Ref, also when the object is null.
    void Store(const Value& v, void* dst, StoreContext& ctx) const override {
        GameObject* obj = Target(v, ctx);
        StoreObject(obj, dst);
    }
    // Static so that event bindings can resolve their target the same way. An explicit null has a
    // RefTarget with neither template nor node and comes out as null here.
    static GameObject* Target(const Value& v, StoreContext& ctx) {
        auto* r = std::get_if<std::unique_ptr<RefTarget>>(&v.v);
        if (!r || !*r) return nullptr;
        // Asking for the root may build the template right now, in the middle of storing another
        // object's fields.
        if ((*r)->tmpl) return ctx.store ? ctx.store->Root((*r)->tmpl) : nullptr;
        // built is read as it stands, so the referenced object must have been created before
        // fields that point to it are stored.
        return (*r)->node ? (*r)->node->built : nullptr;
    }
    // The component type the target is expected to have, recorded with the reference; null when
    // any object will do.
    virtual const TypeInfo* Component() const = 0;
    virtual void StoreObject(GameObject* obj, void* dst) const = 0;
};

class GameObjectRefKind final : public RefKind {
public:
    std::string Describe() const override { return "a reference to an object or template"; }
    const TypeInfo* Component() const override { return nullptr; }
    void StoreObject(GameObject* obj, void* dst) const override {
        As<Ref<GameObject>>(dst) = Ref<GameObject>(obj);
    }
    // A reference to something inside the cloned tree moves to its copy, and one to the outside
    // stays shared. If a door refers to its own handle and to the player, the clone gets its own
    // handle and the same player. An empty reference stays empty, as Find gives null for null.
    void Copy(const void* src, void* dst, const CloneMap& map) const override {
        GameObject* g = As<Ref<GameObject>>(src).get();
        GameObject* copy = map.Find(g);
        As<Ref<GameObject>>(dst) = Ref<GameObject>(copy ? copy : g);
    }
};

class TransformRefKind final : public RefKind {
public:
    std::string Describe() const override { return "a reference to a Transform"; }
    const TypeInfo* Component() const override { return &TypeOf<Transform>(); }
    // The null test comes first because transform() needs an object; without one the member gets
    // an empty Ref, which also clears a value it had before.
    void StoreObject(GameObject* obj, void* dst) const override {
        As<Ref<Transform>>(dst) = obj ? Ref<Transform>(&obj->transform()) : Ref<Transform>();
    }
    void Copy(const void* src, void* dst, const CloneMap& map) const override {
        Transform* t = As<Ref<Transform>>(src).get();
        // The cast holds because RemapComponent returns the component at the same position in the
        // copy, and a Transform sits in the same place in both.
        As<Ref<Transform>>(dst) = Ref<Transform>(static_cast<Transform*>(RemapComponent(map, t)));
    }
};

class ComponentRefKind final : public RefKind {
public:
    // The component's C++ type is known only to the functions passed in, which do the typed work
    // on the Ref. The type function is merely stored here and called when it is needed, so making
    // the kind does not yet touch the TypeInfo.
    ComponentRefKind(const TypeInfo& (*type)(), void (*copy)(const void*, void*, const CloneMap&),
                     void (*store)(::Component*, void*))
        : type_(type), copy_(copy), store_(store) {}
    std::string Describe() const override { return "a reference to a " + type_().name; }
    const TypeInfo* Component() const override { return &type_(); }
    void StoreObject(GameObject* obj, void* dst) const override {
        // An object without such a component is treated like no object: store_ receives null.
        store_(obj ? Reflection::FindComponent(*obj, type_()) : nullptr, dst);
    }
    void Copy(const void* src, void* dst, const CloneMap& map) const override { copy_(src, dst, map); }

private:
    const TypeInfo& (*type_)();
    void (*copy_)(const void*, void*, const CloneMap&);
    void (*store_)(::Component*, void*);
};

// Knows nothing of the vector's real type: ops_ sizes it and finds its elements, and element_
// handles each one. The element kind is held by reference and must outlive the list kind.
class ListKind final : public ValueType {
public:
    ListKind(const ValueType& element, ListOps ops) : element_(element), ops_(ops) {}
    std::string Describe() const override { return "an array of " + element_.Describe(); }
    bool Parse(const void* json, Value& out, ParseContext& ctx) const override {
        const Json& j = AsJson(json);
        if (!j.is_array()) {
            ctx.Error(fmt::format("expected {}, got {}", Describe(), Got(j)));
            return false;
        }
        std::vector<Value> items(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            // While scope lives, the index is part of the error pointer, so a bad third item is
            // reported under /2.
            auto scope = ctx.Push(i);
            // Parse stands before && ok so that it runs even after a failure. For a list of
            // integers, [1, "x", 2.5] reports both /1 and /2 in one go.
            ok = element_.Parse(&j[i], items[i], ctx) && ok;
        }
        // Kept even when an item failed: references already noted in ctx.refs belong to these
        // items and would be destroyed with them.
        out.v = std::move(items);
        return ok;
    }
    void Store(const Value& v, void* dst, StoreContext& ctx) const override {
        const auto& items = std::get<std::vector<Value>>(v.v);
        // Must come before the loop, which asks for the address of each element. The stored list
        // replaces the old length rather than adding to it.
        ops_.resize(dst, items.size());
        for (size_t i = 0; i < items.size(); ++i) element_.Store(items[i], ops_.at(dst, i), ctx);
    }
    void Copy(const void* src, void* dst, const CloneMap& map) const override {
        size_t n = ops_.size(src);
        ops_.resize(dst, n);
        for (size_t i = 0; i < n; ++i)
            element_.Copy(ops_.at(const_cast<void*>(src), i), ops_.at(dst, i), map);
    }

private:
    const ValueType& element_;
    ListOps ops_;
};

// std::vector<bool> packs its items into bits, so there is no bool in memory to point at and
// ListKind cannot be used. Items are therefore checked, stored and copied here as a whole.
class BoolListKind final : public ValueType {
public:
    std::string Describe() const override { return "an array of true or false"; }
    bool Parse(const void* json, Value& out, ParseContext& ctx) const override {
        const Json& j = AsJson(json);
        bool ok = j.is_array();
        // Ends at the first item that is not a boolean; the error then concerns the whole array,
        // without an index.
        for (size_t i = 0; ok && i < j.size(); ++i) ok = j[i].is_boolean();
        if (!Expect(ok, j, "an array of true or false", ctx)) return false;
        std::vector<Value> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) items[i].v = j[i].get<bool>();
        out.v = std::move(items);
        return true;
    }
    void Store(const Value& v, void* dst, StoreContext&) const override {
        auto& list = As<std::vector<bool>>(dst);
        list.clear();
        for (const Value& item : std::get<std::vector<Value>>(v.v)) list.push_back(std::get<bool>(item.v));
    }
    void Copy(const void* src, void* dst, const CloneMap&) const override {
        As<std::vector<bool>>(dst) = As<std::vector<bool>>(src);
    }
};

// Handles a struct as a list of named fields. Position i in the parsed items belongs to
// fields_[i], and Parse and Store both depend on that match.
class RecordKind final : public ValueType {
public:
    RecordKind(std::string name, std::vector<std::unique_ptr<DataField>> fields)
        : name_(std::move(name)), fields_(std::move(fields)) {}
    std::string Describe() const override { return "an object (" + name_ + ")"; }
    bool Parse(const void* json, Value& out, ParseContext& ctx) const override {
        const Json& j = AsJson(json);
        if (!j.is_object()) {
            ctx.Error(fmt::format("expected {}, got {}", Describe(), Got(j)));
            return false;
        }
        // Starts with every item empty, which Store reads as "not given". A field set to null is
        // different, as its own kind decides what null means.
        std::vector<Value> items(fields_.size());
        bool ok = true;
        for (const auto& [key, value] : j.items()) {
            auto scope = ctx.Push(key);
            size_t i = 0;
            while (i < fields_.size() && fields_[i]->name != key) ++i;
            if (i == fields_.size()) {
                ctx.Error(name_ + " has no field \"" + key + "\"");
                ok = false;
                // Goes on with the next key, so one misspelled name does not hide the problems
                // behind it.
                continue;
            }
            ok = fields_[i]->type->Parse(&value, items[i], ctx) && ok;
        }
        out.v = std::move(items);
        return ok;
    }
    // With fields a and b and the data {"b": 2}, items[0] is empty and items[1] holds 2: b is
    // written and a keeps what it had.
    void Store(const Value& v, void* dst, StoreContext& ctx) const override {
        const auto& items = std::get<std::vector<Value>>(v.v);
        // Fields the data leaves out keep their defaults.
        for (size_t i = 0; i < fields_.size() && i < items.size(); ++i)
            if (!std::holds_alternative<std::monostate>(items[i].v))
                fields_[i]->type->Store(items[i], fields_[i]->At(dst), ctx);
    }
    // Unlike Store, this copies all fields, as the source object may have changed since it was
    // built.
    void Copy(const void* src, void* dst, const CloneMap& map) const override {
        for (const auto& f : fields_) f->type->Copy(f->At(const_cast<void*>(src)), f->At(dst), map);
    }

private:
    std::string name_;
    std::vector<std::unique_ptr<DataField>> fields_;
};

// Checks a binding against the reflected types while parsing, so a wrong component, method or
// argument is found before anything is built. The result is a list of four values in a fixed
// order: target, component, method, argument.
class EventBindingKind final : public ValueType {
public:
    std::string Describe() const override {
        return "a binding {\"target\": \"/A/B\", \"component\": \"Type\", \"method\": \"Name\", "
               "\"argument\": ...}";
    }
    bool Parse(const void* json, Value& out, ParseContext& ctx) const override {
        const Json& j = AsJson(json);
        if (!j.is_object()) {
            ctx.Error(fmt::format("expected {}, got {}", Describe(), Got(j)));
            return false;
        }
        bool ok = true;
        for (const auto& [key, value] : j.items())
            if (key != "target" && key != "component" && key != "method" && key != "argument") {
                // Keys are checked first and separately, so a typo such as "metod" is named
                // itself, besides the complaint that "method" is missing.
                auto scope = ctx.Push(key);
                ctx.Error("a binding has no key \"" + key + "\" (target, component, method, argument)");
                ok = false;
            }
        // Reads one required string. The key is pushed before the search, so a missing key is also
        // reported at the place where it belongs.
        auto text = [&](const char* key, std::string& dst) {
            auto scope = ctx.Push(key);
            auto it = j.find(key);
            if (it == j.end()) {
                ctx.Error(std::string("a binding needs its \"") + key + "\"");
                return false;
            }
            if (!it->is_string()) return Expect(false, *it, "a string", ctx);
            dst = it->get<std::string>();
            return true;
        };
        std::string typeName, methodName;
        // Both are read before either result is used, so a binding that lacks both gets both
        // errors.
        bool haveType = text("component", typeName);
        bool haveMethod = text("method", methodName);
        ok = ok && haveType && haveMethod;
        // Each lookup needs the one before it: the type for the method, and the method for the
        // argument. A failed step skips those that follow, so one mistake does not cause a row of
        // errors.
        const TypeInfo* type = haveType ? Reflection::FindType(typeName) : nullptr;
        if (haveType && !type) {
            auto scope = ctx.Push("component");
            ctx.Error("unknown component type \"" + typeName + "\"");
            ok = false;
        }
        const DataMethod* method = type && haveMethod ? Reflection::FindMethod(*type, methodName) : nullptr;
        if (type && haveMethod && !method) {
            auto scope = ctx.Push("method");
            ctx.Error(typeName + " has no bindable method \"" + methodName + "\"");
            ok = false;
        }
        Value argument;
        // Only the method knows which argument it takes, so without a method the argument goes
        // unchecked. ParseArgument comes before && ok so that it runs even if an earlier part
        // failed.
        if (method) ok = ParseArgument(j, *method, typeName, argument, ctx) && ok;
        Value target;
        {
            auto scope = ctx.Push("target");
            auto it = j.find("target");
            // Unlike a plain reference field, a binding may not have null as its target.
            if (it == j.end() || it->is_null()) {
                ctx.Error("a binding needs its \"target\"");
                ok = false;
            } else if (!it->is_string()) {
                ok = Expect(false, *it, "a reference (\"/A/B\", \"./Child\", \"../Sibling\")", ctx);
            } else {
                auto r = std::make_unique<RefTarget>();
                r->text = it->get<std::string>();
                r->pointer = ctx.pointer;
                r->holder = ctx.holder;
                // Ties the target to the component named in the binding. It is null if that type
                // is unknown, in which case the binding has already failed.
                r->component = type;
                ctx.refs.push_back(r.get());
                target.v = std::move(r);
            }
        }
        // Filled in even after an error, because parts[0] owns the target that ctx.refs points to.
        // Store reads the parts by these same positions.
        std::vector<Value> parts(4);
        parts[0] = std::move(target);
        parts[1].v = typeName;
        parts[2].v = methodName;
        parts[3] = std::move(argument);
        out.v = std::move(parts);
        return ok;
    }
    void Store(const Value& v, void* dst, StoreContext& ctx) const override {
        const auto& parts = std::get<std::vector<Value>>(v.v);
        auto& b = As<EventBinding>(dst);
        // Reads null for a target that has no built object, leaving the binding with an empty Ref.
        b.target = Ref<GameObject>(RefKind::Target(parts[0], ctx));
        b.component = std::get<std::string>(parts[1].v);
        b.method = std::get<std::string>(parts[2].v);
        const auto& a = parts[3].v;
        // The alternative held by the value tells the argument's type: Parse left long long,
        // double, a string, or nothing for a method without an argument. Narrowing to int and
        // float is covered by the range checks of IntType and FloatType.
        if (auto* i = std::get_if<long long>(&a))
            b.argument = static_cast<int>(*i);
        else if (auto* f = std::get_if<double>(&a))
            b.argument = static_cast<float>(*f);
        else if (auto* s = std::get_if<std::string>(&a))
            b.argument = *s;
        else
            b.argument = std::monostate{};
    }
    void Copy(const void* src, void* dst, const CloneMap& map) const override {
        const auto& s = As<EventBinding>(src);
        auto& d = As<EventBinding>(dst);
        d = s;
        GameObject* copy = map.Find(s.target.get());
        // The target was copied with the rest above, so it changes only if it is part of the
        // cloned tree; a button bound to an outside object still calls that object.
        if (copy) d.target = Ref<GameObject>(copy);
    }

private:
    static bool ParseArgument(const Json& j, const DataMethod& method, const std::string& typeName,
                              Value& out, ParseContext& ctx) {
        auto it = j.find("argument");
        auto scope = ctx.Push("argument");
        const std::string full = typeName + "." + method.name;
        if (method.arg == ArgKind::None) {
            // Null is accepted as "no argument" here, but for a method that takes one it goes to
            // the value kind below, which refuses it.
            if (it == j.end() || it->is_null()) return true;
            ctx.Error(full + " takes no argument");
            return false;
        }
        const char* kind = method.arg == ArgKind::Int     ? "an integer"
                           : method.arg == ArgKind::Float ? "a number"
                                                          : "a string";
        if (it == j.end()) {
            ctx.Error(full + " takes " + kind + " argument");
            return false;
        }
        ParseContext& c = ctx;
        // Reusing the field kinds gives arguments the same rules as fields: 3.0 is a good integer
        // argument and 3.5 is not. An argument kind other than None, Int and Float is read as a
        // string.
        switch (method.arg) {
            case ArgKind::Int:
                return IntType().Parse(&*it, out, c);
            case ArgKind::Float:
                return FloatType().Parse(&*it, out, c);
            default:
                return StringType().Parse(&*it, out, c);
        }
    }
};

}  // namespace

// This and the getters below keep one shared object per kind, made on first use. Other kinds can
// therefore hold plain references to them, even when set up during static initialization.
const ValueType& BoolType() {
    static BoolKind k;
    return k;
}
const ValueType& IntType() {
    static IntKind k;
    return k;
}
const ValueType& FloatType() {
    static FloatKind k;
    return k;
}
const ValueType& StringType() {
    static StringKind k;
    return k;
}
const ValueType& Vector2Type() {
    static VectorKind k(VectorKind::Of::Vector2);
    return k;
}
const ValueType& Vector3Type() {
    static VectorKind k(VectorKind::Of::Vector3);
    return k;
}
// Differs from Vector3Type although both read three numbers: the angles are converted, and the
// member written is a Quaternion.
const ValueType& QuaternionType() {
    static VectorKind k(VectorKind::Of::Quaternion);
    return k;
}
const ValueType& ColorType() {
    static VectorKind k(VectorKind::Of::Color);
    return k;
}
const ValueType& EventBindingType() {
    static EventBindingKind k;
    return k;
}
const ValueType& GameObjectRefType() {
    static GameObjectRefKind k;
    return k;
}
const ValueType& TransformRefType() {
    static TransformRefKind k;
    return k;
}
const ValueType& BoolListType() {
    static BoolListKind k;
    return k;
}
// The kinds made by this and the next three functions depend on a type of the game, so each call
// returns a new object that the caller owns.
std::unique_ptr<ValueType> MakeComponentRefType(const TypeInfo& (*type)(),
                                                void (*copy)(const void*, void*, const CloneMap&),
                                                void (*store)(Component*, void*),
                                                Component* (*)(const void*)) {
    return std::make_unique<ComponentRefKind>(type, copy, store);
}
// The table is not copied and must live at least as long as the kind; size has to be sizeof the
// enum.
std::unique_ptr<ValueType> MakeEnumType(const EnumTable& table, int size, std::string name) {
    return std::make_unique<EnumKind>(table, size, std::move(name));
}
// Holds element by reference, so for a list of enums or records the element kind must be kept
// alive alongside the list kind.
std::unique_ptr<ValueType> MakeListType(const ValueType& element, ListOps ops) {
    return std::make_unique<ListKind>(element, ops);
}
std::unique_ptr<ValueType> MakeRecordType(std::string name, std::vector<std::unique_ptr<DataField>> fields) {
    return std::make_unique<RecordKind>(std::move(name), std::move(fields));
}

// Finds the counterpart of a component by its position: the third component of the original maps
// to the third of the copy. Null stays null, and a component of an object that was not cloned is
// returned unchanged.
Component* RemapComponent(const CloneMap& map, Component* c) {
    if (!c) return nullptr;
    GameObject* copy = map.Find(&c->gameObject());
    if (!copy) return c;
    const auto& originals = c->gameObject().components();
    for (size_t i = 0; i < originals.size(); ++i)
        if (originals[i].get() == c)
            return i < copy->components().size() ? copy->components()[i].get() : nullptr;
    return nullptr;
}

// Small maps are kept as a plain list and searched one by one; larger ones also get an index.
// Pairs stay in the order they were added, which is the order CloneTree fills in fields.
void CloneMap::Add(const GameObject* original, GameObject* copy) {
    pairs_.emplace_back(original, copy);
    // The pair just added is already in the list, so the 24th call indexes all 24 at once and
    // later calls add only their own.
    if (pairs_.size() == 24)
        for (const auto& [o, c] : pairs_) index_.emplace(o, c);
    else if (pairs_.size() > 24)
        index_.emplace(original, copy);
}

GameObject* CloneMap::Find(const GameObject* original) const {
    if (!original) return nullptr;
    // The limit must be the same as in Add: with 23 pairs the index is still unfilled and Find
    // would miss everything, and from 24 on it is complete.
    if (pairs_.size() >= 24) {
        auto it = index_.find(original);
        return it == index_.end() ? nullptr : it->second;
    }
    for (const auto& [o, c] : pairs_)
        if (o == original) return c;
    return nullptr;
}

}  // namespace Data
