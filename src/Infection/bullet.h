#pragma once
// A police bullet: flies straight ahead, destroys a zombie it touches, hurts the player's zombie,
// passes through persons and ends at anything else (the level's walls, buildings).
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class Collider;

class bullet : public Behaviour {
public:
    float speed = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<bullet>& f) { f("speed", &bullet::speed); }
};
