#pragma once
// Moves the camera after one target, keeping the offset it had from the target when following
// began, with an optional smoothing delay. The camera's rotation is left alone.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class GameCamera : public Behaviour {
public:
    static inline Ref<GameCamera> Inst;

    Ref<Transform> Target;
    float SmoothTime = 0.3f;

    void Awake() override;
    void LateUpdate() override;

    void SetTarget(Ref<Transform> target);

    Vector3 offset() const { return {_posTempX, _posTempY, _posTempZ}; }

    static void Reflect(Fields<GameCamera>& f) {
        f("Target", &GameCamera::Target)("SmoothTime", &GameCamera::SmoothTime);
    }

private:
    Vector3 _initPos;
    float _posTempX = 0;
    float _posTempY = 0;
    float _posTempZ = 0;
};
