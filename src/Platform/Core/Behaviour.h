#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"

class Collider;
struct Collision;
struct GuiEvent;

// Base of every game class and of engine components that can be switched on and off. The engine
// calls only the hooks a class overrides (they must be public).
class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnGUI(const GuiEvent&) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableNotified_ = false;  // OnEnable has run and OnDisable has not yet
    bool dead_ = false;
    int routineCount_ = 0;
};

// Creation and destruction, as behaviours call them.
void Destroy(GameObject& obj);
void Destroy(GameObject& obj, float seconds);
void Destroy(Component& component);
template <class T>
void Destroy(const Ref<T>& ref) {
    if (T* p = ref.get()) Destroy(*p);
}
template <class T>
void Destroy(const Ref<T>& ref, float seconds) {
    if (T* p = ref.get()) Destroy(*p, seconds);
}
void DontDestroyOnLoad(GameObject& obj);
