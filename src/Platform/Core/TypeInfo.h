#pragma once
// What the engine knows about a component class: its name, how to make one, which lifecycle hooks
// it overrides (only those are ever called), and the data fields and bindable methods that the
// data layer registers for it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

class Component;
class Behaviour;
class Collider;
struct Collision;
struct GuiEvent;

enum Hook : uint32_t {
    HookAwake = 1u << 0,
    HookOnEnable = 1u << 1,
    HookStart = 1u << 2,
    HookUpdate = 1u << 3,
    HookFixedUpdate = 1u << 4,
    HookLateUpdate = 1u << 5,
    HookOnDisable = 1u << 6,
    HookOnDestroy = 1u << 7,
    HookOnTriggerEnter = 1u << 8,
    HookOnTriggerExit = 1u << 9,
    HookOnCollisionStay = 1u << 10,
    HookOnGUI = 1u << 11,
};

// Filled by the data layer (field registry, method bindings); the core only stores them.
struct FieldInfo {
    std::string name;
    virtual ~FieldInfo() = default;
};
struct MethodInfo {
    std::string name;
    virtual ~MethodInfo() = default;
};

struct TypeInfo {
    std::string name;
    uint32_t hooks = 0;
    const std::type_info* cppType = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract classes
    // Tests whether a component is of this type or derives from it.
    bool (*isInstance)(const Component*) = nullptr;
    const TypeInfo* base = nullptr;  // nearest registered base, set by the data layer
    unsigned baseStamp = 0;          // the data layer's registry version that `base` was found in
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<std::unique_ptr<MethodInfo>> methods;

    bool Has(Hook h) const { return (hooks & h) != 0; }
};

std::string DemangledName(const std::type_info& t);

template <class Sig>
using BehaviourMember = Sig Behaviour::*;

// A hook counts as overridden when &T::Hook no longer names Behaviour's own member.
#define OUTBREAK_HOOK_BIT(T, fn, bit, sig) \
    (std::is_same_v<decltype(&T::fn), BehaviourMember<sig>> ? 0u : uint32_t(bit))

template <class T>
uint32_t HookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        return OUTBREAK_HOOK_BIT(T, Awake, HookAwake, void()) |
               OUTBREAK_HOOK_BIT(T, OnEnable, HookOnEnable, void()) |
               OUTBREAK_HOOK_BIT(T, Start, HookStart, void()) |
               OUTBREAK_HOOK_BIT(T, Update, HookUpdate, void()) |
               OUTBREAK_HOOK_BIT(T, FixedUpdate, HookFixedUpdate, void()) |
               OUTBREAK_HOOK_BIT(T, LateUpdate, HookLateUpdate, void()) |
               OUTBREAK_HOOK_BIT(T, OnDisable, HookOnDisable, void()) |
               OUTBREAK_HOOK_BIT(T, OnDestroy, HookOnDestroy, void()) |
               OUTBREAK_HOOK_BIT(T, OnTriggerEnter, HookOnTriggerEnter, void(Collider&)) |
               OUTBREAK_HOOK_BIT(T, OnTriggerExit, HookOnTriggerExit, void(Collider&)) |
               OUTBREAK_HOOK_BIT(T, OnCollisionStay, HookOnCollisionStay, void(Collision&)) |
               OUTBREAK_HOOK_BIT(T, OnGUI, HookOnGUI, void(const GuiEvent&));
    }
}

// Classes may name themselves with `static constexpr const char* TypeName = "people";`; otherwise the
// C++ class name is used.
template <class T>
std::string TypeNameOf() {
    if constexpr (requires { T::TypeName; }) {
        return std::string(T::TypeName);
    } else {
        return DemangledName(typeid(T));
    }
}

template <class T>
TypeInfo& TypeOf() {
    static TypeInfo* info = [] {
        auto* t = new TypeInfo();  // lives for the whole program, like the class itself
        t->name = TypeNameOf<T>();
        t->cppType = &typeid(T);
        t->hooks = HookMaskOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            t->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        t->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        return t;
    }();
    return *info;
}
