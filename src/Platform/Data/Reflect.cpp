/*
 * Keeps the registered component types and answers lookups by data name and by base class. A
 * registration fills a type's field and method lists through the Add functions, then AddType
 * enters it in one shared registry. Field and method searches start at the type itself and climb
 * with BaseOf, which reads run-time type information and caches its answer until another
 * registration. The tables that pair enum names with values are built here too.
 */
#include "Platform/Data/Reflect.h"

#include <cxxabi.h>

#include <algorithm>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"

namespace {

struct Registry {
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byCpp;
    unsigned stamp = 1;  // bumped by every registration: bases found before may have changed
};
// A function-local static is built on the first call, so registrations made while other files'
// statics initialise find it ready, in whatever order those files run.
Registry& registry() {
    static Registry r;
    return r;
}

// The direct C++ bases of a class, read from its run-time type information (Itanium C++ ABI,
// as used by GCC and Clang on Linux and the phone platforms).
void DirectBases(const std::type_info& t, std::vector<const std::type_info*>& out) {
    // A class with a single public, non-virtual base at offset zero has this form, other classes
    // with bases the second; a class with none matches neither and adds nothing.
    if (auto* si = dynamic_cast<const abi::__si_class_type_info*>(&t)) {
        out.push_back(si->__base_type);
    } else if (auto* vmi = dynamic_cast<const abi::__vmi_class_type_info*>(&t)) {
        for (unsigned i = 0; i < vmi->__base_count; ++i) out.push_back(vmi->__base_info[i].__base_type);
    }
}

bool Derives(const std::type_info& a, const std::type_info& b) {
    if (a == b) return true;
    std::vector<const std::type_info*> bases;
    DirectBases(a, bases);
    for (const std::type_info* base : bases)
        if (Derives(*base, b)) return true;
    return false;
}

}  // namespace

// The first entry wins when two enumerators share a value. The pointer reaches into entries, so it
// lasts only while the table is unchanged.
const std::string* EnumTable::NameOf(long long value) const {
    for (const auto& [v, n] : entries)
        if (v == value) return &n;
    return nullptr;
}

const long long* EnumTable::ValueOf(std::string_view name) const {
    for (const auto& e : entries)
        if (e.second == name) return &e.first;
    return nullptr;
}

// Pairs the names with the values by position: "None, Flash" with {0, 1} cuts off "None", leaves "
// Flash", trims it and gives (0, None) and (1, Flash). Whichever runs out first ends the pairing.
EnumTable MakeEnumTable(const char* names, std::vector<long long> values) {
    EnumTable t;
    std::string_view rest = names;
    size_t i = 0;
    while (!rest.empty() && i < values.size()) {
        size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\n')) part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\n')) part.remove_suffix(1);
        t.entries.emplace_back(values[i++], std::string(part));
    }
    return t;
}

namespace Data {

// Only this type's own list is compared, so a derived class may reuse a base's field name;
// FindField then meets the derived one first. A refused field is freed on return.
void AddField(std::vector<std::unique_ptr<FieldInfo>>& list, const std::string& owner,
              std::unique_ptr<DataField> field) {
    for (const auto& f : list)
        if (f->name == field->name) {
            Log::Error(owner + " registers the field \"" + field->name + "\" twice; the second is ignored");
            return;
        }
    list.push_back(std::move(field));
}

void AddField(std::vector<std::unique_ptr<DataField>>& list, const std::string& owner,
              std::unique_ptr<DataField> field) {
    for (const auto& f : list)
        if (f->name == field->name) {
            Log::Error(owner + " registers the field \"" + field->name + "\" twice; the second is ignored");
            return;
        }
    list.push_back(std::move(field));
}

void AddMethod(std::vector<std::unique_ptr<MethodInfo>>& list, const std::string& owner,
               std::unique_ptr<DataMethod> method) {
    for (const auto& m : list)
        if (m->name == method->name) {
            Log::Error(owner + " registers the method \"" + method->name + "\" twice; the second is ignored");
            return;
        }
    list.push_back(std::move(method));
}

}  // namespace Data

namespace Reflection {

void AddType(TypeInfo& type) {
    Registry& r = registry();
    // Registering the same TypeInfo again passes. A different one under a taken name returns
    // before byCpp is touched, so BaseOf cannot find it as a base either.
    if (auto it = r.byName.find(type.name); it != r.byName.end() && it->second != &type) {
        Log::Error("two component classes are named " + type.name + " in data; the second is ignored");
        return;
    }
    r.byName[type.name] = &type;
    r.byCpp[std::type_index(*type.cppType)] = &type;
    // A new type may sit between a class and the base found so far.
    ++r.stamp;
}

const TypeInfo* FindType(std::string_view name) {
    Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> AllTypes() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, t] : registry().byName) out.push_back(t);
    return out;
}

const TypeInfo* BaseOf(const TypeInfo& type) {
    Registry& r = registry();
    // An equal stamp means nothing was registered since the last walk, so even a cached null is
    // still right.
    if (type.baseStamp == r.stamp) return type.base;
    const TypeInfo* found = nullptr;
    // Breadth first: the nearest registered ancestor wins.
    std::vector<const std::type_info*> level, next;
    if (type.cppType) DirectBases(*type.cppType, level);
    while (!found && !level.empty()) {
        for (const std::type_info* t : level) {
            // Only an unregistered ancestor is expanded: if C derives from B, B from A, and just A
            // is registered, the first level misses B and queues A, which the next round finds.
            if (auto it = r.byCpp.find(std::type_index(*t)); it != r.byCpp.end()) {
                found = it->second;
                break;
            }
            DirectBases(*t, next);
        }
        level = std::move(next);
        next.clear();
    }
    auto& mutableType = const_cast<TypeInfo&>(type);
    mutableType.base = found;
    mutableType.baseStamp = r.stamp;
    return found;
}

bool IsA(const TypeInfo& a, const TypeInfo& b) {
    if (&a == &b) return true;
    if (!a.cppType || !b.cppType) return false;
    // Asks the C++ type information, not the registry, so unregistered classes in between do not
    // matter.
    return Derives(*a.cppType, *b.cppType);
}

const DataField* FindField(const TypeInfo& type, std::string_view name) {
    for (const TypeInfo* t = &type; t; t = BaseOf(*t))
        for (const auto& f : t->fields)
            if (f->name == name) return static_cast<const DataField*>(f.get());
    return nullptr;
}

const DataMethod* FindMethod(const TypeInfo& type, std::string_view name) {
    for (const TypeInfo* t = &type; t; t = BaseOf(*t))
        for (const auto& m : t->methods)
            if (m->name == name) return static_cast<const DataMethod*>(m.get());
    return nullptr;
}

Component* FindComponent(const GameObject& obj, const TypeInfo& type) {
    // Components awaiting destruction are passed over; the exact type is compared before
    // isInstance, which may be unset.
    for (const auto& c : obj.components())
        if (!c->destroyPending() && (&c->type() == &type || (type.isInstance && type.isInstance(c.get()))))
            return c.get();
    return nullptr;
}

}  // namespace Reflection

REGISTER_COMPONENT(Transform);
