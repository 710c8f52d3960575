#pragma once
// Every engine object (game objects and their components) is reached through a weak handle:
// a slot index plus a generation. A handle to a destroyed object reads as none everywhere, and a
// slot reused by a new object never makes an old handle valid again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never issued: a zero handle is "none"
    bool operator==(const Handle&) const = default;
};

template <>
struct std::hash<Handle> {
    size_t operator()(const Handle& h) const noexcept { return (size_t(h.generation) << 32) ^ h.index; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }

    // Objects come and go all game long (clones, effects, markers): the memory of a destroyed one is
    // kept for the next of the same size, so a steady stream of them allocates nothing. (Not in
    // sanitizer builds, which must see every object's memory freed.)
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }

private:
    Handle handle_;
};

namespace ObjectMemory {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kKeeps = false;
#else
inline constexpr bool kKeeps = true;
#endif
// Blocks kept for reuse, of every size (tests).
size_t KeptBlocks();
}  // namespace ObjectMemory

namespace ObjectSlots {
Object* Resolve(Handle h);
size_t LiveCount();
}  // namespace ObjectSlots

// Thrown when code dereferences a handle whose object is gone; the engine catches it around every
// behaviour callback and logs it, so one faulty behaviour never stops the game.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissingReference(const std::type_info& type);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
    Ref(T& p) : handle_(static_cast<const Object&>(p).handle()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(ObjectSlots::Resolve(handle_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) ThrowMissingReference(typeid(T));
        return p;
    }
    T& operator*() const { return *operator->(); }

    // Identity: two handles are equal when they reach the same live object; every handle to a
    // destroyed object equals none.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(static_cast<const Object*>(get())) ==
               static_cast<const void*>(static_cast<const Object*>(o.get()));
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    Handle handle() const { return handle_; }

    // Checked downcast; none when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    Handle handle_;
};

template <class T>
struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& r) const noexcept { return std::hash<Handle>()(r.handle()); }
};
