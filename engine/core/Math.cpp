/*
 * Builds and applies rotations and affine transforms, taking degrees and working in radians.
 * Vectors are columns, so in a product the right-hand factor acts first. Rotations must be unit
 * quaternions, since neither the vector rotation nor the matrix builder normalises them. Matrices
 * start as the identity, and the builders set only the cells that can differ from it.
 */
#include "engine/core/Math.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about z gives h = 45 degrees and the result
    // (0, 0, 0.7071, 0.7071).
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied to a vector: z first, then x, then y.
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
           AngleAxis(zDeg, Vector3::forward());
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    // Equals q * v * inverse(q) for a unit q. Turning (1, 0, 0) by 90 degrees about z gives t =
    // (0, 1.414, 0) and the sum (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = (0, 1, 0).
    Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * w + Vector3::Cross(u, t);
}

namespace {
float WrapDegrees(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0.f)
        a += 360.f;
    // A tiny negative angle plus 360 rounds to 360 itself, so the top end is folded back to 0.
    if (a >= 359.9999f)
        a = 0.f;
    return a;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
    // Inverse of the Y * X * Z composition above.
    float sinX = 2.f * (w * x - y * z);
    sinX = Mathf::Clamp(sinX, -1.f, 1.f);
    float ex, ey, ez;
    // Close to x = 90 or -90 the y and z turns share one axis, and only their difference or sum
    // can be recovered. z becomes 0 and y takes it all: Euler(90, 30, 10) reads back as about (90,
    // 20, 0).
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.f, sinX);
        ey = std::atan2(2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) * Mathf::Rad2Deg;
        ey = -ey;
        ez = 0.f;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * Mathf::Rad2Deg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = (1.f - 2.f * (yy + zz)) * s.x;
    r.at(1, 0) = (2.f * (xy + wz)) * s.x;
    r.at(2, 0) = (2.f * (xz - wy)) * s.x;
    r.at(0, 1) = (2.f * (xy - wz)) * s.y;
    r.at(1, 1) = (1.f - 2.f * (xx + zz)) * s.y;
    r.at(2, 1) = (2.f * (yz + wx)) * s.y;
    r.at(0, 2) = (2.f * (xz + wy)) * s.z;
    r.at(1, 2) = (2.f * (yz - wx)) * s.z;
    r.at(2, 2) = (1.f - 2.f * (xx + yy)) * s.z;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    // With l = 0 and r = 800, x = 400 maps to 400 * 0.0025 - 1 = 0. z is flipped: -n lands on -1
    // and -f on 1.
    o.at(0, 0) = 2.f / (r - l);
    o.at(1, 1) = 2.f / (t - b);
    o.at(2, 2) = -2.f / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float s = 0.f;
            for (int k = 0; k < 4; ++k)
                s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    // No divide by w: the bottom row is taken to be 0, 0, 0, 1.
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // General inverse of the affine part (3x3 by cofactors, then the translation).
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    // First-row cofactors, used twice: for the determinant and, divided by it, as the first column
    // of the inverse.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Matrix4x4 r;
    if (std::fabs(det) < 1e-12f) {
        // A zero scale collapses the space; there is no inverse, so give back
        // the identity rather than infinities.
        return r;
    }
    const float inv = 1.f / det;
    r.at(0, 0) = A * inv;
    r.at(0, 1) = -(b * i - c * h) * inv;
    r.at(0, 2) = (b * f - c * e) * inv;
    r.at(1, 0) = B * inv;
    r.at(1, 1) = (a * i - c * g) * inv;
    r.at(1, 2) = -(a * f - c * d) * inv;
    r.at(2, 0) = C * inv;
    r.at(2, 1) = -(a * h - b * g) * inv;
    r.at(2, 2) = (a * e - b * d) * inv;
    Vector3 t{at(0, 3), at(1, 3), at(2, 3)};
    // Needs the finished 3x3 part of r. For scale 2 and offset 3 on x, the inverse holds 0.5 and
    // -1.5, so 5 goes back to 1.
    Vector3 it = r.MultiplyVector(t);
    r.at(0, 3) = -it.x;
    r.at(1, 3) = -it.y;
    r.at(2, 3) = -it.z;
    return r;
}

}  // namespace engine
