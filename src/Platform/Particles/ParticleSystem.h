#pragma once
// A particle effect configured by data: bursts and a steady rate, lifetime, start speed and
// direction from an emitter shape, gravity and drag, size and colour over each particle's life.
// It plays when enabled (playOnAwake) and is drawn as camera-facing quads by the renderer. The
// particles live in a pool sized once from maxParticles: emitting never allocates, and a full pool
// drops new particles rather than growing. A system that is not looping ends after `duration` once
// its last particle has died, then does its endAction (nothing, disable its object, destroy it).
//
// Data fields (ranges are [min, max], drawn per particle):
//   duration, looping, playOnAwake, maxParticles, rateOverTime, bursts [{time, count}],
//   lifetime, startSpeed, startSize, startRotation (degrees), angularVelocity (degrees/s),
//   startColor, gravity (multiplier of 9.81 m/s² downwards), drag (1/s),
//   shape (Point, Sphere, Hemisphere, Cone, Box), radius, angle (cone half-angle, degrees),
//   boxSize, simulationSpace (World, Local), sizeOverLife [keys], colorOverLife [keys],
//   sprite (softDot, circle, star, … as the renderer names its shapes), additive, endAction (None, Disable,
//   Destroy), seed.
// Cones and boxes emit along the object's forward (+z); hemispheres open towards its up (+y).
// Bindable methods: Play, Stop, Clear, Emit(int).
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"
#include "Platform/Render/RenderSystem.h"

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box };
REFLECT_ENUM(ParticleShape, Point, Sphere, Hemisphere, Cone, Box);
enum class ParticleSpace { World, Local };
REFLECT_ENUM(ParticleSpace, World, Local);
enum class ParticleEndAction { None, Disable, Destroy };
REFLECT_ENUM(ParticleEndAction, None, Disable, Destroy);

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    static void Reflect(Fields<ParticleBurst>& f) {
        f("time", &ParticleBurst::time)("count", &ParticleBurst::count);
    }
};

class ParticleSystem : public Behaviour, public BillboardSource {
public:
    static constexpr const char* TypeName = "ParticleSystem";

    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    int maxParticles = 100;
    float rateOverTime = 0;
    std::vector<ParticleBurst> bursts;

    Vector2 lifetime = {1, 1};
    Vector2 startSpeed = {2, 2};
    Vector2 startSize = {0.3f, 0.3f};
    Vector2 startRotation = {0, 0};
    Vector2 angularVelocity = {0, 0};
    Color startColor = Color::white();
    float gravity = 0;
    float drag = 0;

    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.1f;
    float angle = 25;
    Vector3 boxSize = {1, 1, 1};
    ParticleSpace simulationSpace = ParticleSpace::World;

    std::vector<float> sizeOverLife;   // evenly spaced keys from birth to death (none: 1)
    std::vector<Color> colorOverLife;  // evenly spaced keys, multiplying startColor (none: white)
    std::string sprite = "softDot";    // a procedural sprite shape by name
    bool blendAdditive = false;        // "additive" in data: glows add up (fire, sparks)
    ParticleEndAction endAction = ParticleEndAction::None;
    int seed = 0;  // 0: a different sequence per system

    // Starts (or restarts) a cycle from time 0; live particles stay.
    void Play();
    // Stops emitting; live particles finish their lives. With clear, they go at once.
    void Stop(bool clear);
    void Stop() { Stop(false); }
    void Clear();
    // Emits count particles at once (whether playing or not), as far as the pool allows.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || count_ > 0; }
    int particleCount() const { return count_; }
    // Particles that found the pool full since the last Play.
    int droppedCount() const { return dropped_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    // The pool's size (fixed between changes of maxParticles).
    size_t poolCapacity() const { return pool_.capacity(); }

    // Advances by dt seconds of game time (the particle module calls it every frame).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // BillboardSource
    SpriteShape billboardShape() const override;
    bool additive() const override { return blendAdditive; }
    void CollectBillboards(std::vector<Billboard>& out) const override;

    static void Reflect(Fields<ParticleSystem>& f);

private:
    friend class ParticleSystems;
    struct Particle {
        Vector3 position, velocity;
        float age, life, size, rotation, spin;
    };
    void EnsurePool();
    void Spawn(int count);
    float Draw(Vector2 range);
    float Unit();
    Vector3 UnitVector();

    std::vector<Particle> pool_;  // [0, count_) alive
    int count_ = 0;
    int dropped_ = 0;
    bool playing_ = false;
    float time_ = 0;
    float rateCarry_ = 0;
    size_t nextBurst_ = 0;
    uint32_t rng_ = 1;
    mutable SpriteShape spriteShape_ = SpriteShape::SoftDot;
    mutable std::string parsedSprite_ = "softDot";
    int slot_ = -1;  // in the module's list while enabled
};
