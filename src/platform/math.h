// Small value types for positions, directions, colours and rotations.
//
// Angles given to and read from transforms are Euler angles in degrees, applied in the order
// Z, then X, then Y (roll, pitch, yaw), the convention every authored rotation uses.
#pragma once

#include <algorithm>
#include <cmath>

namespace gf {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // There is no test for zero; FloatingJoystick::Drag checks handleRange before it divides.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Compares components exactly, with no tolerance. 0 equals -0, and a NaN component makes a
    // vector unequal even to itself.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Needs no square root, so it suits comparing lengths; the limit must then be squared too.
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // Lengths up to 1e-5 give the zero vector instead of a division by almost nothing. A NaN
    // length fails the test and gives zero as well.
    Vector3 Normalized() const {
        float l = Length();
        return l > 1e-5f ? *this / l : Vector3{};
    }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}
constexpr float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// x cross y gives z. Swapping the arguments flips the sign, which would mirror the axes LookAt
// builds.
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vector3 Scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vector3 a, Vector3 b) {
    return (a - b).Length();
}
// t isn't clamped, so values outside [0, 1] run past the ends.
constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
// Lerp(0, 10, 1.5) gives 15. At t = 1 the result can miss b by a rounding error.
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Has no constructors, so Matrix4 can fill it from a braced list.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

// Defaults to opaque white. Components aren't clamped to [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    // The colour part is black, so fading from Clear to White passes through (0.5, 0.5, 0.5, 0.5),
    // a half transparent grey.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Alpha is blended like the colours and doesn't weight them.
constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Defaults to no rotation. Nothing here brings a product back to unit length, so rounding builds
// up over a long chain of multiplications.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rotation by Euler angles in degrees: Z first, then X, then Y.
    static Quaternion Euler(Vector3 degrees);
    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    // This is the conjugate, which undoes the rotation only when the quaternion has length 1.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
};

// Column-major 4x4 matrix for transforms and cameras.
struct Matrix4 {
    // Starts as the identity. TRS and LookAt rely on this for the bottom row they leave alone, and
    // Inverse for the result it gives when there is no inverse.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Columns lie one after another, so the translation at (0, 3), (1, 3) and (2, 3) is m[12],
    // m[13] and m[14].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;  // with the perspective divide
    Vector3 MultiplyVector(Vector3 v) const;
    Vector4 Multiply(Vector4 v) const;
    Matrix4 Inverse() const;
    static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Matrix4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
};

}  // namespace gf
