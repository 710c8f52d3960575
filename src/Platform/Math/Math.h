/*
 * Small value types for positions, rotations and colours, with scalar helpers in Mathf that they
 * build on. They are passed by value and convert to and from glm explicitly, so glm types stay at
 * the edges. Short operations are inline here and the longer ones are in Math.cpp. Interpolation
 * clamps t to 0..1 except in LerpUnclamped, and the == operators compare components exactly,
 * without a tolerance.
 */
#pragma once
// The game's vector types. Conventions: y up, z forward, x right; a positive yaw turns +z towards +x;
// Euler angles are degrees, applied z first, then x, then y.
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Mathf {
constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
// ProjectOnPlane compares this with a squared length, so there it means a normal shorter than
// 0.001.
constexpr float Epsilon = 1e-6f;
// NaN fails both comparisons and is passed through unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Ends exactly on target instead of stepping past it: from 9 towards 10 with a step of 3 gives
    // 10.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Wraps t into the range from 0 to length, negative values included; DeltaAngle builds on it.
float Repeat(float t, float length);
}  // namespace Mathf

// A 2D point or direction; Input's mouse and stick positions use it.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    // NavMesh.cpp passes &v.x to Recast and Detour as an array of three floats, so these must stay
    // first, adjacent and in this order.
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Explicit, so a glm vector does not turn into a Vector3 unnoticed.
    explicit Vector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
    glm::vec3 glm() const { return {x, y, z}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    bool operator==(const Vector3&) const = default;
    // 0 is x, 1 is y, and any other index gives z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root where lengths are just compared; limits must then be squared too.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    // A vector of length 1e-5 or less gives zero instead of a direction, so check for that before
    // relying on unit length.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    // One infinite or NaN component is enough to fail; SamplePosition rejects such points.
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: right × up is forward and up × forward is right, while swapping the arguments
    // flips the sign.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // Multiplies component by component, unlike Dot and Cross.
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    // Goes on past the ends: t = 1.5 lands half the distance beyond b.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Moves by at most maxDelta and stops at target.
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta);
    // Shortens v to maxLength and keeps its direction; shorter vectors come back unchanged.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Removes the part of v along normal. A normal close to zero leaves v as it is.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
    // Unsigned angle in degrees between two directions.
    static float Angle(Vector3 a, Vector3 b);
    // Works per component, so the result can be a corner that is neither a nor b. fmin and fmax
    // prefer a number to NaN.
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }
std::string ToString(Vector3 v);

struct Quaternion {
    // The default is the identity. A unit quaternion holds the axis times the sine of half the
    // angle in x, y, z and the cosine of that half in w.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit Quaternion(const glm::quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
    // glm's constructor takes w first, unlike the one above.
    glm::quat glm() const { return glm::quat(w, x, y, z); }

    static constexpr Quaternion identity() { return {}; }
    // Degrees; z first, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // The axis may have any length; a zero axis gives the identity.
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // The rotation whose +z looks along forward and whose +y is as close to up as it can be.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Both directions are normalized first, and a zero one gives the identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Component-wise blend along the shorter arc, normalized.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // Turns by at most maxDegrees and returns the target when it is within reach.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static Quaternion Inverse(Quaternion q);
    // For unit quaternions this is the cosine of half the angle between them; its sign says
    // whether b lies on the longer arc.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);

    // Euler angles in degrees, each in [0, 360), that Euler() turns back into this rotation.
    Vector3 eulerAngles() const;
    // Restores unit length after blending; a length near 0 gives the identity.
    Quaternion normalized() const;
    // a * b applies b first and then a.
    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    // q and -q compare as different although they turn things the same way; use Angle to compare
    // rotations.
    bool operator==(const Quaternion&) const = default;
};

namespace Math {
// Heading of a direction on the ground plane in degrees: 0 at +z, 90 at +x, in [0, 360).
float Heading(Vector3 direction);
}  // namespace Math

struct Color {
    // The default is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Blends alpha along with the colour channels.
    static Color Lerp(Color a, Color b, float t);
    bool operator==(const Color&) const = default;
};
