/*
 * Computes world placement on demand by walking up the parent chain, with nothing cached, so a
 * changed local value needs no invalidation. Setters run the other way, turning a world value into
 * the local one that yields it under the current parent. An object without a parent has equal
 * local and world values.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {

Affine2D Affine2D::Compose(Vec2 position, float degrees, Vec2 scale) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // Scale acts first, then rotation, then position: with 90 degrees, scale (2, 1) and position
    // (5, 0), the point (1, 0) lands at about (5, 2).
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

// The right-hand matrix acts first, which is why callers write parent * local.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A matrix that flattens an axis, such as scale 0, has no inverse; the identity is returned.
    if (std::fabs(det) < 1e-20f) return {};
    float inv = 1.0f / det;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The offset must be undone in the inverted axes: scale 2 with tx 10 inverts to scale 0.5 with
    // tx -5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

const Transform* Transform::ParentTransform() const {
    GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    return parent ? &parent->transform() : nullptr;
}

Affine2D Transform::LocalToWorldMatrix() const {
    const Transform* p = ParentTransform();
    return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec2 Transform::Position() const {
    const Transform* p = ParentTransform();
    return p ? p->LocalToWorldMatrix().Apply(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec2 world) {
    const Transform* p = ParentTransform();
    localPosition_ = p ? p->LocalToWorldMatrix().Inverse().Apply(world) : world;
}

float Transform::Z() const {
    const Transform* p = ParentTransform();
    return p ? p->Z() + localZ_ : localZ_;
}

void Transform::SetZ(float worldZ) {
    const Transform* p = ParentTransform();
    localZ_ = p ? worldZ - p->Z() : worldZ;
}

float Transform::Rotation() const {
    const Transform* p = ParentTransform();
    // Angles add up without wrapping, so 350 under 20 reads 370.
    return p ? p->Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = ParentTransform();
    localRotation_ = p ? worldDegrees - p->Rotation() : worldDegrees;
}

Vec2 Transform::LossyScale() const {
    const Transform* p = ParentTransform();
    if (!p) return localScale_;
    Vec2 ps = p->LossyScale();
    // Rotation between the levels is ignored, so this is inexact when a turned child sits under an
    // unevenly scaled parent.
    return {ps.x * localScale_.x, ps.y * localScale_.y};
}

Vec2 Transform::TransformDirection(Vec2 local) const { return Vec2::Rotate(local, Rotation()); }

}  // namespace engine
