#pragma once
// A test world with the engine modules installed, one fixed step per frame, and builders for the
// objects physics tests are made of.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <string_view>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"

class PhysicsTestWorld : public TestWorld {
public:
    explicit PhysicsTestWorld(double frameSeconds = 0.02) : TestWorld(frameSeconds) {
        EngineModules::InstallAll(*this);
    }
};

inline GameObject& At(const std::string& name, Vector3 position) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(position);
    return g;
}

inline BoxCollider& AddBox(GameObject& g, Vector3 size, bool trigger = false) {
    auto& b = g.AddComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return b;
}

inline GameObject& StaticBox(const std::string& name, Vector3 position, Vector3 size, bool trigger = false) {
    GameObject& g = At(name, position);
    AddBox(g, size, trigger);
    return g;
}

inline Rigidbody& AddBody(GameObject& g, bool kinematic, bool gravity = true) {
    auto& rb = g.AddComponent<Rigidbody>();
    rb.isKinematic = kinematic;
    rb.useGravity = gravity;
    return rb;
}

// Runs code from the frame's hooks, so tests can script what behaviours would do.
class Script : public Behaviour {
public:
    std::function<void()> fixed, update;
    void FixedUpdate() override {
        if (fixed) fixed();
    }
    void Update() override {
        if (update) update();
    }
};

inline Script& AddScript(GameObject& g) { return g.AddComponent<Script>(); }

inline bool LoggedErrorContaining(std::string_view text) {
    for (const Log::Line& l : Log::Captured())
        if (l.level == Log::Level::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

// "a kinematic box moved through a trigger" → "AKinematicBoxMovedThroughATrigger", for TEST_P case names.
inline std::string CaseName(std::string_view label) {
    std::string out;
    bool upper = true;
    for (char ch : label) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            upper = true;
            continue;
        }
        out += upper ? char(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
    }
    return out;
}

// Names TEST_P cases after the label field of their parameter.
struct ByLabel {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& info) const {
        return CaseName(info.param.label);
    }
};
