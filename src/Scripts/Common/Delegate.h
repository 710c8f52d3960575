#pragma once
// A callback value with identity: a target object (weak handle) plus one of its member functions, or
// a plain function. Two values made separately for the same method of the same object are equal and
// hash alike, which is what the timer service and the label list key on.
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "Platform/Core/Object.h"

template <class... Args>
class Delegate {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // The method is stored as a member of the target's class, so naming an inherited or overridden
    // method through either class gives the same key.
    template <class T, class C>
    requires std::is_base_of_v<Object, T> && std::is_base_of_v<C, T> Delegate(T* target,
                                                                              void (C::*method)(Args...)) {
        Bind<T, void (T::*)(Args...)>(Of(target), method);
    }
    template <class T, class C>
    requires std::is_base_of_v<Object, T> && std::is_base_of_v<C, T> Delegate(T* target,
                                                                              void (C::*method)(Args...)
                                                                                  const) {
        Bind<T, void (T::*)(Args...) const>(Of(target), method);
    }
    template <class T, class C>
    requires std::is_base_of_v<Object, T> && std::is_base_of_v<C, T> Delegate(const Ref<T>& target,
                                                                              void (C::*method)(Args...)) {
        Bind<T, void (T::*)(Args...)>(target.handle(), method);
    }
    Delegate(void (*function)(Args...)) {
        if (!function) return;
        Store(function);
        invoke_ = [](Object*, const Bytes& bytes, Args... args) { Load<void (*)(Args...)>(bytes)(args...); };
    }

    // No method at all: the "none" callback.
    bool empty() const { return invoke_ == nullptr; }
    // Callable now: a plain function, or a method whose target still exists.
    explicit operator bool() const { return invoke_ && (!hasTarget_ || ObjectSlots::Resolve(target_)); }
    Handle target() const { return target_; }

    // Throws MissingReference when the target is gone, std::bad_function_call when empty.
    void operator()(Args... args) const {
        if (!invoke_) throw std::bad_function_call();
        Object* self = nullptr;
        if (hasTarget_) {
            self = ObjectSlots::Resolve(target_);
            if (!self) ThrowMissingReference(*targetType_);
        }
        invoke_(self, method_, args...);
    }

    // A handle is never reissued, so a dead target still keys its own entries and nobody else's.
    bool operator==(const Delegate& o) const {
        if (empty() || o.empty()) return empty() == o.empty();
        return hasTarget_ == o.hasTarget_ && target_ == o.target_ && method_ == o.method_;
    }
    size_t hash() const {
        if (empty()) return 0;
        size_t h = std::hash<Handle>()(target_);
        for (unsigned char b : method_) h = h * 131 + b;
        return h;
    }

private:
    // Member function pointers are at most two words in the ABIs we build for.
    using Bytes = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class P>
    void Store(P p) {
        static_assert(sizeof(P) <= sizeof(Bytes));
        method_.fill(0);
        std::memcpy(method_.data(), &p, sizeof(P));
    }
    template <class T>
    static Handle Of(T* target) {
        return target ? static_cast<const Object*>(target)->handle() : Handle{};
    }
    template <class P>
    static P Load(const Bytes& bytes) {
        P p;
        std::memcpy(&p, bytes.data(), sizeof(P));
        return p;
    }

    template <class T, class M>
    void Bind(Handle target, M method) {
        if (!method) return;
        Store(method);
        target_ = target;
        hasTarget_ = true;
        targetType_ = &typeid(T);
        invoke_ = [](Object* self, const Bytes& bytes, Args... args) {
            std::invoke(Load<M>(bytes), static_cast<T*>(self), args...);
        };
    }

    Handle target_;
    bool hasTarget_ = false;
    Bytes method_{};
    const std::type_info* targetType_ = nullptr;
    void (*invoke_)(Object*, const Bytes&, Args...) = nullptr;
};

template <class... Args>
struct std::hash<Delegate<Args...>> {
    size_t operator()(const Delegate<Args...>& d) const noexcept { return d.hash(); }
};
