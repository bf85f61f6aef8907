/*
 * Supplies the engine's maths values: scalar helpers, vectors, colours, quaternions and
 * column-major matrices. The types are plain bundles of floats; arithmetic returns new values, and
 * compound assignments are built on the binary operators. Interpolation limits its factor to 0..1
 * through Mathf unless the name says unclamped. Equality, where defined, is exact, so computed
 * values seldom suit it. The longer rotation and matrix routines are only declared here.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    // Smallest normal positive float, not the gap between neighbouring floats: 1.f + Epsilon is
    // still 1.f.
    static constexpr float Epsilon = 1.17549435e-38f;

    // Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends give 0 instead of a division by zero. The range may run downwards:
    // InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Landing exactly on the target prevents overshoot: steps of 4 from 0 towards 10 give 4,
        // 8, 10.
        if (std::fabs(target - current) <= maxDelta)
            return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger operand, about 0.001 at 1000. The Epsilon floor lets
        // two zeros match, as the comparison is strict.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
    }
    static float Repeat(float t, float length) {
        // floor rounds down, so negative input wraps upwards: Repeat(-1, 3) is -1 + 3 = 2. Clamp
        // absorbs rounding at the ends; length must not be zero.
        return Clamp(t - std::floor(t / length) * length, 0.f, length);
    }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.f);
        // Folds the second half of the doubled period back: for t = 4 and length 3, 3 - |4 - 3| =
        // 2.
        return length - std::fabs(t - length);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // Eases in and out, with zero slope at both ends: 0.25 becomes 0.1875 - 0.03125 = 0.15625.
        t = -2.f * t * t * t + 3.f * t * t;
        return to * t + from * (1.f - t);
    }
    // Zero counts as positive, so the result is never 0.
    static float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }
};

struct Vector2 {
    float x = 0.f, y = 0.f;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0.f, 0.f}; }
    static constexpr Vector2 one() { return {1.f, 1.f}; }
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when comparing lengths; compare it with a squared limit.
    float sqrMagnitude() const { return x * x + y * y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

struct Vector3 {
    float x = 0.f, y = 0.f, z = 0.f;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Implicit, because widening loses nothing; the way back is explicit since it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.f) {}
    static constexpr Vector3 zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 one() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 right() { return {1.f, 0.f, 0.f}; }
    static constexpr Vector3 forward() { return {0.f, 0.f, 1.f}; }
    explicit operator Vector2() const { return {x, y}; }
    Vector2 xy() const { return {x, y}; }
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vector3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        // Vectors of length 1e-5 or less give zero rather than a huge or undefined direction, so
        // the result is not always of unit length.
        return m > 1e-5f ? *this / m : zero();
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: Cross(right(), up()) is forward(), and swapping the operands flips the sign.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // The test for zero protects the division below when maxDistance is negative; otherwise
        // the first test already covers it.
        if (m <= maxDistance || m == 0.f)
            return target;
        return current + d / m * maxDistance;
    }
};
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}
inline Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector4 {
    float x = 0.f, y = 0.f, z = 0.f, w = 0.f;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Vector4&) const = default;
};

// Linear 0..1 colour with alpha.
struct Color {
    // Opaque white by default, which leaves a colour unchanged when multiplied with it.
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
    // From 0..255 channels, as colours are usually written down.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // Dividing by 255.f avoids integer division, so 128 becomes about 0.502. Channels outside
        // 0..255 are not clamped.
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled along with the colour, and results may leave 0..1.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color&) const = default;
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

struct Quaternion {
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0.f, 0.f, 0.f, 1.f}; }
    // Rotation by z, then x, then y degrees (the usual order of a 2D/3D game engine).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // Angles come back in 0..360, not always as given to Euler: an x of -30 reads as 330.
    Vector3 eulerAngles() const;
    // The right-hand rotation acts first: (a * b) * v matches a * (b * v) for unit quaternions, up
    // to rounding.
    Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Flipping the vector part inverts the rotation only at unit length, as there is no division
    // by the squared length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Compares components, not rotations: q and its negation turn vectors alike but are unequal.
    bool operator==(const Quaternion&) const = default;
};

// Column-major 4x4 affine matrix.
struct Matrix4x4 {
    // Starts as the identity, which the builders rely on for cells they leave alone. Columns are
    // contiguous, so the translation sits in m[12], m[13] and m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4x4 identity() { return {}; }
    // The result scales a point first, then rotates it, then moves it.
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
};

}  // namespace engine
