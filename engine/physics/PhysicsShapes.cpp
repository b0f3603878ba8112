// The shape factory: a collider's Bullet shape at its node's scale, rebuilt in place when
// only the scale changed, and the numbers the bodies are made from (poses, volumes).
#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
constexpr float kMinExtent = 1e-4f;
}  // namespace

glm::vec3 AbsScale(const Node& n) {
    glm::vec3 s = glm::abs(n.LossyScale());
    return glm::max(s, glm::vec3(kMinExtent));
}

bool NearlyEqual(const glm::vec3& a, const glm::vec3& b, float eps) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(eps)));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

float ShapeVolume(const Collider& c, const glm::vec3& s) {
    switch (c.ShapeKind()) {
        case Collider::Kind::Box: {
            const glm::vec3 size = static_cast<const BoxCollider&>(c).Size() * s;
            return std::max(size.x * size.y * size.z, 1e-9f);
        }
        case Collider::Kind::Sphere: {
            const float r =
                static_cast<const SphereCollider&>(c).Radius() * std::max({s.x, s.y, s.z});
            return std::max(4.18879f * r * r * r, 1e-9f);
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const float r = cap.Radius() * std::max({s.x, s.y, s.z});
            return std::max(3.14159f * r * r * cap.Height() * s[cap.Direction()], 1e-9f);
        }
    }
    return 1e-9f;
}

btTransform ColliderWorldPose(const Collider& c) {
    const Node& n = c.GetNode();
    btTransform t;
    t.setRotation(ToBt(n.Rotation()));
    t.setOrigin(ToBt(n.TransformPoint(c.Center())));
    return t;
}

namespace {

// What MakeShape builds: the kind of Bullet shape and its numbers.
struct ShapeDims {
    enum class Type { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ } type = Type::Sphere;
    btVector3 half{0, 0, 0};
    float margin = 0.0f;
    float radius = 0.5f, cylinder = 0.0f;
};

ShapeDims DimsOf(const Collider& c, const glm::vec3& s) {
    ShapeDims dims;
    switch (c.ShapeKind()) {
        case Collider::Kind::Box: {
            const glm::vec3 half = glm::max(static_cast<const BoxCollider&>(c).Size() * s * 0.5f,
                                            glm::vec3(kMinExtent));
            dims.type = ShapeDims::Type::Box;
            dims.half = ToBt(half);
            // Keep the margin inside small boxes so they keep their size.
            dims.margin = std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f);
            return dims;
        }
        case Collider::Kind::Sphere: {
            const float r =
                static_cast<const SphereCollider&>(c).Radius() * std::max({s.x, s.y, s.z});
            dims.radius = std::max(r, kMinExtent);
            return dims;
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = cap.Direction();
            const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
            const float r = std::max(cap.Radius() * std::max(s[o1], s[o2]), kMinExtent);
            const float h = cap.Height() * s[axis];
            const float cylinder = std::max(h - 2.0f * r, 0.0f);
            if (cylinder <= 0.0f) {
                dims.radius = std::max(h * 0.5f, r);
                return dims;
            }
            dims.type = axis == 0   ? ShapeDims::Type::CapsuleX
                        : axis == 2 ? ShapeDims::Type::CapsuleZ
                                    : ShapeDims::Type::CapsuleY;
            dims.radius = r;
            dims.cylinder = cylinder;
            return dims;
        }
    }
    return dims;
}

// Builds the shape into `where` (placement) or on the heap.
btCollisionShape* BuildShape(const ShapeDims& dims, void* where) {
    switch (dims.type) {
        case ShapeDims::Type::Box: {
            auto* box = where ? new (where) btBoxShape(dims.half) : new btBoxShape(dims.half);
            box->setMargin(dims.margin);
            return box;
        }
        case ShapeDims::Type::Sphere:
            return where ? new (where) btSphereShape(dims.radius) : new btSphereShape(dims.radius);
        case ShapeDims::Type::CapsuleX:
            return where ? new (where) btCapsuleShapeX(dims.radius, dims.cylinder)
                         : new btCapsuleShapeX(dims.radius, dims.cylinder);
        case ShapeDims::Type::CapsuleY:
            return where ? new (where) btCapsuleShape(dims.radius, dims.cylinder)
                         : new btCapsuleShape(dims.radius, dims.cylinder);
        case ShapeDims::Type::CapsuleZ:
            return where ? new (where) btCapsuleShapeZ(dims.radius, dims.cylinder)
                         : new btCapsuleShapeZ(dims.radius, dims.cylinder);
    }
    return nullptr;
}

bool SameType(const btCollisionShape& shape, ShapeDims::Type type) {
    switch (type) {
        case ShapeDims::Type::Box:
            return shape.getShapeType() == BOX_SHAPE_PROXYTYPE;
        case ShapeDims::Type::Sphere:
            return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        case ShapeDims::Type::CapsuleX:
        case ShapeDims::Type::CapsuleY:
        case ShapeDims::Type::CapsuleZ:
            return shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
                   static_cast<const btCapsuleShape&>(shape).getUpAxis() ==
                       static_cast<int>(type) - static_cast<int>(ShapeDims::Type::CapsuleX);
    }
    return false;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& s) {
    return std::unique_ptr<btCollisionShape>(BuildShape(DimsOf(c, s), nullptr));
}

bool RemakeShape(btCollisionShape& shape, const Collider& c, const glm::vec3& s) {
    const ShapeDims dims = DimsOf(c, s);
    if (!SameType(shape, dims.type))
        return false;
    // Same dynamic type, so the same size: the object is rebuilt where it stands.
    shape.~btCollisionShape();
    BuildShape(dims, &shape);
    return true;
}

}  // namespace engine
