#include "Platform/Particles/ParticleSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Platform/Core/Transform.h"
#include "Platform/Core/World.h"
#include "Platform/Particles/ParticleSystems.h"

REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 0.0174532925f;
constexpr int kPoolLimit = 100000;  // a typo in data must not reserve gigabytes

// Piecewise-linear through evenly spaced keys.
template <class T, class L>
T Sample(const std::vector<T>& keys, float t, T none, L lerp) {
    if (keys.empty()) return none;
    if (keys.size() == 1) return keys[0];
    float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    return lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
}

uint32_t seedCounter = 0x9e3779b9u;

// xorshift32: cheap, and a system's sequence never disturbs the game's random numbers.
uint32_t Next(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
}  // namespace

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
    f("duration", &ParticleSystem::duration)("looping", &ParticleSystem::looping);
    f("playOnAwake", &ParticleSystem::playOnAwake)("maxParticles", &ParticleSystem::maxParticles);
    f("rateOverTime", &ParticleSystem::rateOverTime)("bursts", &ParticleSystem::bursts);
    f("lifetime", &ParticleSystem::lifetime)("startSpeed", &ParticleSystem::startSpeed);
    f("startSize", &ParticleSystem::startSize)("startRotation", &ParticleSystem::startRotation);
    f("angularVelocity", &ParticleSystem::angularVelocity)("startColor", &ParticleSystem::startColor);
    f("gravity", &ParticleSystem::gravity)("drag", &ParticleSystem::drag);
    f("shape", &ParticleSystem::shape)("radius", &ParticleSystem::radius)("angle", &ParticleSystem::angle);
    f("boxSize", &ParticleSystem::boxSize)("simulationSpace", &ParticleSystem::simulationSpace);
    f("sizeOverLife", &ParticleSystem::sizeOverLife)("colorOverLife", &ParticleSystem::colorOverLife);
    f("sprite", &ParticleSystem::sprite)("additive", &ParticleSystem::blendAdditive);
    f("endAction", &ParticleSystem::endAction)("seed", &ParticleSystem::seed);
    f.Method("Play", &ParticleSystem::Play)
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
    rng_ = seed != 0 ? static_cast<uint32_t>(seed) : (seedCounter += 0x6d2b79f5u);
    if (rng_ == 0) rng_ = 1;
    EnsurePool();
}

void ParticleSystem::EnsurePool() {
    size_t want = static_cast<size_t>(std::clamp(maxParticles, 0, kPoolLimit));
    if (pool_.size() != want) {
        // Only here, never per particle: the pool is sized to the configured maximum.
        pool_.resize(want);
        pool_.shrink_to_fit();
        count_ = std::min(count_, static_cast<int>(want));
    }
}

SpriteShape ParticleSystem::billboardShape() const {
    // Data may change the name at any time; parse it again only when it did.
    if (parsedSprite_ != sprite) {
        parsedSprite_ = sprite;
        // The renderer names shapes in lower camel case ("softDot"); "SoftDot" is taken too.
        std::string name = sprite;
        if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if (!SpriteShapeFromName(name, spriteShape_)) spriteShape_ = SpriteShape::SoftDot;
    }
    return spriteShape_;
}

void ParticleSystem::OnEnable() {
    EnsurePool();
    if (ParticleSystems* m = ParticleSystems::Of(World::Current())) m->Add(*this);
    if (RenderSystem* r = RenderSystem::Of(World::Current())) r->AddBillboards(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (ParticleSystems* m = ParticleSystems::Of(World::Current())) m->Remove(*this);
    if (RenderSystem* r = RenderSystem::Of(World::Current())) r->RemoveBillboards(*this);
    playing_ = false;
    Clear();
}

void ParticleSystem::Play() {
    EnsurePool();
    playing_ = true;
    time_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    dropped_ = 0;
    // Sorted once: std::stable_sort takes a buffer even when there is nothing to move, and pooled
    // effects play every time they are switched on.
    auto byTime = [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; };
    if (!std::is_sorted(bursts.begin(), bursts.end(), byTime))
        std::stable_sort(bursts.begin(), bursts.end(), byTime);
    // Bursts at time 0 appear at once, so an effect shows in the frame it is made.
    Simulate(0);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
    EnsurePool();
    Spawn(count);
}

float ParticleSystem::Unit() { return static_cast<float>(Next(rng_) >> 8) / static_cast<float>(1 << 24); }

float ParticleSystem::Draw(Vector2 range) { return range.x + (range.y - range.x) * Unit(); }

Vector3 ParticleSystem::UnitVector() {
    float z = 2 * Unit() - 1, a = 6.2831853f * Unit(), r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    const Transform& t = transform();
    const bool world = simulationSpace == ParticleSpace::World;
    const Quaternion rot = world ? t.rotation() : Quaternion::identity();
    const Vector3 origin = world ? t.position() : Vector3::zero();
    for (int n = 0; n < count; ++n) {
        if (count_ >= static_cast<int>(pool_.size())) {
            dropped_ += count - n;
            return;
        }
        Vector3 local, dir;
        switch (shape) {
            case ParticleShape::Point:
                dir = UnitVector();
                break;
            case ParticleShape::Sphere:
            case ParticleShape::Hemisphere: {
                dir = UnitVector();
                if (shape == ParticleShape::Hemisphere) dir.y = std::abs(dir.y);
                local = dir * (radius * std::cbrt(Unit()));
                break;
            }
            case ParticleShape::Cone: {
                // Uniform over the spherical cap of the half-angle, around +z.
                float cosMax = std::cos(std::clamp(angle, 0.0f, 180.0f) * kDegToRad);
                float z = 1 - Unit() * (1 - cosMax), a = 6.2831853f * Unit();
                float s = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = {s * std::cos(a), s * std::sin(a), z};
                float r = radius * std::sqrt(Unit()), b = 6.2831853f * Unit();
                local = {r * std::cos(b), r * std::sin(b), 0};
                break;
            }
            case ParticleShape::Box:
                local = {(Unit() - 0.5f) * boxSize.x, (Unit() - 0.5f) * boxSize.y,
                         (Unit() - 0.5f) * boxSize.z};
                dir = Vector3::forward();
                break;
        }
        Particle& p = pool_[count_++];
        p.position = origin + rot * local;
        p.velocity = rot * dir * Draw(startSpeed);
        p.age = 0;
        p.life = std::max(0.001f, Draw(lifetime));
        p.size = std::max(0.0f, Draw(startSize));
        p.rotation = Draw(startRotation) * kDegToRad;
        p.spin = Draw(angularVelocity) * kDegToRad;
    }
}

void ParticleSystem::Simulate(float dt) {
    dt = std::max(0.0f, dt);
    // Age and move what lives; the dead leave by swapping with the last alive.
    // Gravity pulls down in the world, also for particles kept in the object's space.
    Vector3 down = Vector3::down();
    if (simulationSpace == ParticleSpace::Local && gravity != 0)
        down = transform().InverseTransformDirection(down);
    const Vector3 fall = down * (kGravity * gravity * dt);
    const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1;
    for (int i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.life) {
            p = pool_[--count_];
            continue;
        }
        // The mean of the old and new velocity: exact under gravity alone, whatever the frame time.
        Vector3 v = (p.velocity + fall) * keep;
        p.position += (p.velocity + v) * (0.5f * dt);
        p.velocity = v;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (!playing_) return;

    const float cycle = std::max(duration, 0.001f);
    float remaining = dt;
    // Walk through the cycle's end (and into the next one when looping) so no burst is skipped.
    do {
        float step = std::min(remaining, cycle - time_);
        float end = time_ + step;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end) {
            if (bursts[nextBurst_].time >= 0) Spawn(bursts[nextBurst_].count);
            ++nextBurst_;
        }
        rateCarry_ += std::max(0.0f, rateOverTime) * step;
        // A hair of slack so 0.1 s steps of 10 per second give exactly one each.
        int n = static_cast<int>(rateCarry_ + 1e-4f);
        rateCarry_ -= static_cast<float>(n);
        Spawn(n);
        time_ = end;
        remaining -= step;
        if (time_ >= cycle) {
            if (!looping) {
                playing_ = false;
                return;
            }
            time_ = 0;
            nextBurst_ = 0;
            if (remaining <= 0) {
                // The next cycle's bursts at time 0 wait for the next step.
                break;
            }
        }
    } while (remaining > 0);
}

void ParticleSystem::CollectBillboards(std::vector<Billboard>& out) const {
    const bool local = simulationSpace == ParticleSpace::Local;
    const glm::mat4& m = transform().localToWorldMatrix();
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool_[i];
        float t = p.age / p.life;
        Billboard b;
        b.position = p.position;
        if (local) {
            glm::vec4 w = m * glm::vec4(p.position.x, p.position.y, p.position.z, 1);
            b.position = {w.x, w.y, w.z};
        }
        b.size =
            p.size * Sample(sizeOverLife, t, 1.0f, [](float a, float c, float x) { return a + (c - a) * x; });
        Color c = Sample(colorOverLife, t, Color::white(),
                         [](Color a, Color z, float x) { return Color::Lerp(a, z, x); });
        b.color = Color(startColor.r * c.r, startColor.g * c.g, startColor.b * c.b, startColor.a * c.a);
        b.rotation = p.rotation;
        out.push_back(b);
    }
}
