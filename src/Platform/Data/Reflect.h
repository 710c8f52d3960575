#pragma once
// The one registration every component and game behaviour makes so that scene and template files,
// cloning and event bindings can reach its data:
//
//   class people : public Behaviour {
//   public:
//       float runDist = 5;
//       Ref<Transform> target;
//       void Hit(int atk);
//       static void Reflect(Fields<people>& f) {
//           f("runDist", &people::runDist)("target", &people::target);
//           f.Method("Hit", &people::Hit);
//       }
//   };
//   // people.cpp
//   REGISTER_COMPONENT(people);
//
// A field's kind follows from its C++ type: bool, int, float, std::string, Vector2, Vector3, Quaternion
// (Euler degrees in files), Color, enums listed with REFLECT_ENUM, Ref<GameObject> (an object or a
// template), Ref<Transform>, Ref<AnyComponent>, EventBinding, records (structs with their own static
// Reflect) and std::vector of each. A class derived from a registered one lists only its own fields.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/TypeInfo.h"
#include "Platform/Math/Math.h"

struct EventBinding;
class GameObject;
class Transform;

namespace Data {
class ValueType;
struct ParseContext;
struct StoreContext;
class CloneMap;
}  // namespace Data

// A registered data field: where the member sits in its owner and what kind of value it holds.
struct DataField : FieldInfo {
    const Data::ValueType* type = nullptr;
    // owner is the Component* for component fields, the record itself for record fields.
    virtual void* At(void* owner) const = 0;
    const void* At(const void* owner) const { return At(const_cast<void*>(owner)); }
};

// The argument a bound method takes: none, an int, a float or a string.
using BindingArgument = std::variant<std::monostate, int, float, std::string>;
enum class ArgKind : uint8_t { None, Int, Float, String };

struct DataMethod : MethodInfo {
    ArgKind arg = ArgKind::None;
    virtual void Call(Component& target, const BindingArgument& argument) const = 0;
};

// ---- enums ----

struct EnumTable {
    std::vector<std::pair<long long, std::string>> entries;  // value, name (in declaration order)
    const std::string* NameOf(long long value) const;
    const long long* ValueOf(std::string_view name) const;
};
EnumTable MakeEnumTable(const char* names, std::vector<long long> values);

// Lists an enum's names for data files (by name or by number): REFLECT_ENUM(EffectType, None, Flash, Trace);
// Write it at namespace scope after the enum (for a class member enum: REFLECT_ENUM(people::State, ...)).
#define REFLECT_ENUM(E, ...)                                                  \
    [[maybe_unused]] inline const EnumTable& OutbreakEnumTable(E*) {          \
        static const EnumTable table = MakeEnumTable(#__VA_ARGS__, [] {       \
            using enum E;                                                     \
            std::vector<long long> v;                                         \
            for (E e : {__VA_ARGS__}) v.push_back(static_cast<long long>(e)); \
            return v;                                                         \
        }());                                                                 \
        return table;                                                         \
    }

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    OutbreakEnumTable(static_cast<E*>(nullptr));
};

// ---- value kinds ----

namespace Data {

// Everything the loader and cloning need to know about one C++ value type.
class ValueType {
public:
    virtual ~ValueType() = default;
    // "a number", "a reference to a Transform": for error lines.
    virtual std::string Describe() const = 0;
    // Reads a JSON value into its parsed form; reports faults to ctx and returns false.
    virtual bool Parse(const void* json, struct Value& out, ParseContext& ctx) const = 0;
    // Writes a parsed value into the C++ member.
    virtual void Store(const struct Value& v, void* dst, StoreContext& ctx) const = 0;
    // Copies a member of one object to the same member of its clone, remapping references.
    virtual void Copy(const void* src, void* dst, const CloneMap& map) const = 0;
};

// Kinds the engine provides; the templates below pick one from the member's type.
const ValueType& BoolType();
const ValueType& IntType();
const ValueType& FloatType();
const ValueType& StringType();
const ValueType& Vector2Type();
const ValueType& Vector3Type();
const ValueType& QuaternionType();
const ValueType& ColorType();
const ValueType& EventBindingType();
const ValueType& GameObjectRefType();
const ValueType& TransformRefType();
const ValueType& BoolListType();
std::unique_ptr<ValueType> MakeComponentRefType(const TypeInfo& (*type)(),
                                                void (*copy)(const void*, void*, const CloneMap&),
                                                void (*store)(Component*, void*),
                                                Component* (*get)(const void*));
std::unique_ptr<ValueType> MakeEnumType(const EnumTable& table, int size, std::string name);
struct ListOps {
    void (*resize)(void* list, size_t n);
    size_t (*size)(const void* list);
    void* (*at)(void* list, size_t i);
};
std::unique_ptr<ValueType> MakeListType(const ValueType& element, ListOps ops);
std::unique_ptr<ValueType> MakeRecordType(std::string name, std::vector<std::unique_ptr<DataField>> fields);

// Remaps a reference found in a cloned tree: objects inside the original map to their copies.
Component* RemapComponent(const CloneMap& map, Component* c);

template <class T>
const ValueType& ValueTypeOf();

}  // namespace Data

template <class T>
class Fields;

template <class T>
concept Record = !std::is_base_of_v<Component, T> && requires(Fields<T> & f) {
    T::Reflect(f);
};

namespace Data {

template <class Owner, class M>
struct MemberField final : DataField {
    M Owner::*member;
    explicit MemberField(M Owner::*m) : member(m) {}
    void* At(void* owner) const override {
        if constexpr (std::is_base_of_v<Component, Owner>)
            return &(static_cast<Owner*>(static_cast<Component*>(owner))->*member);
        else
            return &(static_cast<Owner*>(owner)->*member);
    }
};

template <class T>
struct ArgOf {
    static constexpr ArgKind kind = std::is_same_v<T, int>           ? ArgKind::Int
                                    : std::is_same_v<T, float>       ? ArgKind::Float
                                    : std::is_same_v<T, std::string> ? ArgKind::String
                                                                     : ArgKind::None;
    static constexpr bool supported = kind != ArgKind::None;
};

template <class... A>
struct FirstArg {
    using type = void;
};
template <class A>
struct FirstArg<A> {
    using type = std::decay_t<A>;
};

template <class Owner, class Fn, class... A>
struct MemberMethod final : DataMethod {
    Fn fn;
    explicit MemberMethod(Fn f) : fn(f) {}
    void Call(Component& target, const BindingArgument& argument) const override {
        auto* self = dynamic_cast<Owner*>(&target);
        if (!self) return;
        if constexpr (sizeof...(A) == 0) {
            (self->*fn)();
        } else {
            using Arg = typename FirstArg<A...>::type;
            if (auto* v = std::get_if<Arg>(&argument))
                (self->*fn)(*v);
            else
                (self->*fn)(Arg{});
        }
    }
};

// Adds one registered field or method to a list, refusing duplicates with an error line.
void AddField(std::vector<std::unique_ptr<FieldInfo>>& list, const std::string& owner,
              std::unique_ptr<DataField> field);
void AddField(std::vector<std::unique_ptr<DataField>>& list, const std::string& owner,
              std::unique_ptr<DataField> field);
void AddMethod(std::vector<std::unique_ptr<MethodInfo>>& list, const std::string& owner,
               std::unique_ptr<DataMethod> method);

}  // namespace Data

// What a class's static Reflect receives: f("name", &T::member) for fields (chainable),
// f.Method("name", &T::method) for methods that event bindings may call.
template <class T>
class Fields {
public:
    using FieldList =
        std::conditional_t<std::is_base_of_v<Component, T>, std::vector<std::unique_ptr<FieldInfo>>,
                           std::vector<std::unique_ptr<DataField>>>;
    Fields(std::string owner, FieldList& fields, std::vector<std::unique_ptr<MethodInfo>>* methods)
        : owner_(std::move(owner)), fields_(fields), methods_(methods) {}

    template <class C, class M>
    requires std::is_base_of_v<C, T> Fields& operator()(const char* name, M C::*member) {
        auto field = std::make_unique<Data::MemberField<T, M>>(static_cast<M T::*>(member));
        field->name = name;
        field->type = &Data::ValueTypeOf<M>();
        Data::AddField(fields_, owner_, std::move(field));
        return *this;
    }

    template <class C, class R, class... A>
    requires std::is_base_of_v<C, T> &&
        (sizeof...(A) <= 1) Fields& Method(const char* name, R (C::*fn)(A...)) {
        return AddMethod<R (C::*)(A...), A...>(name, fn);
    }
    template <class C, class R, class... A>
    requires std::is_base_of_v<C, T> &&
        (sizeof...(A) <= 1) Fields& Method(const char* name, R (C::*fn)(A...) const) {
        return AddMethod<R (C::*)(A...) const, A...>(name, fn);
    }

private:
    template <class Fn, class... A>
    Fields& AddMethod(const char* name, Fn fn) {
        static_assert(std::is_base_of_v<Component, T>, "only components have bindable methods");
        static_assert(((Data::ArgOf<std::decay_t<A>>::supported) && ...),
                      "a bindable method takes no argument, or one int, float or std::string");
        auto m = std::make_unique<Data::MemberMethod<T, Fn, A...>>(fn);
        m->name = name;
        if constexpr (sizeof...(A) == 1) m->arg = Data::ArgOf<typename Data::FirstArg<A...>::type>::kind;
        if (methods_) Data::AddMethod(*methods_, owner_, std::move(m));
        return *this;
    }

    std::string owner_;
    FieldList& fields_;
    std::vector<std::unique_ptr<MethodInfo>>* methods_;
};

// ---- the registry of component types ----

namespace Reflection {

// Makes T creatable by name in data and fills TypeOf<T>() with its fields and methods.
void AddType(TypeInfo& type);

template <class T>
bool Register() {
    static_assert(std::is_base_of_v<Component, T>, "REGISTER_COMPONENT takes a component class");
    TypeInfo& t = TypeOf<T>();
    // A class without a Reflect of its own sees its base's, which takes Fields<Base>: that one is
    // registered with the base, so T adds nothing.
    if constexpr (requires(Fields<T> & f) { T::Reflect(f); }) {
        Fields<T> f(t.name, t.fields, &t.methods);
        T::Reflect(f);
    }
    AddType(t);
    return true;
}

// A registered type by its data name, or null.
const TypeInfo* FindType(std::string_view name);
// Every registered type (for the asset check and docs).
std::vector<const TypeInfo*> AllTypes();
// The nearest registered base of a type (also for types used in code but never registered).
const TypeInfo* BaseOf(const TypeInfo& type);
// Whether objects of type a are also of type b (a derives from b or is b).
bool IsA(const TypeInfo& a, const TypeInfo& b);
// A field of the type or of its bases, or null.
const DataField* FindField(const TypeInfo& type, std::string_view name);
const DataMethod* FindMethod(const TypeInfo& type, std::string_view name);
// Calls fn for every field of the type, the base's first.
template <class F>
void ForEachField(const TypeInfo& type, F&& fn) {
    if (const TypeInfo* base = BaseOf(type)) ForEachField(*base, fn);
    for (const auto& f : type.fields) fn(static_cast<const DataField&>(*f));
}
// The first live component of the object that is of the type, or null.
Component* FindComponent(const GameObject& obj, const TypeInfo& type);

}  // namespace Reflection

#define OUTBREAK_CONCAT_(a, b) a##b
#define OUTBREAK_CONCAT(a, b) OUTBREAK_CONCAT_(a, b)
#define REGISTER_COMPONENT(T)                                                           \
    [[maybe_unused]] static const bool OUTBREAK_CONCAT(outbreakRegistered_, __LINE__) = \
        ::Reflection::Register<T>()

// ---- picking the kind from the member type ----

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
const Data::ValueType& Data::ValueTypeOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return BoolType();
    } else if constexpr (std::is_same_v<T, int>) {
        return IntType();
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatType();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return StringType();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return Vector2Type();
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return Vector3Type();
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return QuaternionType();
    } else if constexpr (std::is_same_v<T, Color>) {
        return ColorType();
    } else if constexpr (std::is_same_v<T, EventBinding>) {
        return EventBindingType();
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(ReflectedEnum<T>, "list the enum's names with REFLECT_ENUM(Type, names...)");
        static const auto type = MakeEnumType(OutbreakEnumTable(static_cast<T*>(nullptr)), int(sizeof(T)),
                                              DemangledName(typeid(T)));
        return *type;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) {
            return GameObjectRefType();
        } else if constexpr (std::is_same_v<Target, Transform>) {
            return TransformRefType();
        } else {
            static_assert(std::is_base_of_v<Component, Target>,
                          "a reference field names a GameObject or a component");
            static const auto type = MakeComponentRefType(
                []() -> const TypeInfo& { return TypeOf<Target>(); },
                [](const void* src, void* dst, const CloneMap& map) {
                    Component* c = static_cast<const Ref<Target>*>(src)->get();
                    *static_cast<Ref<Target>*>(dst) =
                        Ref<Target>(dynamic_cast<Target*>(RemapComponent(map, c)));
                },
                [](Component* c, void* dst) {
                    *static_cast<Ref<Target>*>(dst) = Ref<Target>(dynamic_cast<Target*>(c));
                },
                [](const void* src) -> Component* { return static_cast<const Ref<Target>*>(src)->get(); });
            return *type;
        }
    } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
        return BoolListType();
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        static const auto type = MakeListType(
            ValueTypeOf<E>(), ListOps{[](void* v, size_t n) { static_cast<T*>(v)->resize(n); },
                                      [](const void* v) { return static_cast<const T*>(v)->size(); },
                                      [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; }});
        return *type;
    } else if constexpr (Record<T>) {
        static const auto type = [] {
            std::vector<std::unique_ptr<DataField>> fields;
            Fields<T> f(DemangledName(typeid(T)), fields, nullptr);
            T::Reflect(f);
            return MakeRecordType(DemangledName(typeid(T)), std::move(fields));
        }();
        return *type;
    } else {
        static_assert(
            sizeof(T) == 0,
            "this member type cannot be a data field: use bool, int, float, std::string, Vector2/3, "
            "Quaternion, Color, an enum with REFLECT_ENUM, Ref<...>, EventBinding, a record with a "
            "static Reflect, or std::vector of one of these");
    }
}
