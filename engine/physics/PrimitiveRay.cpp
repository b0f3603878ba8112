/*
 * Finds where a segment first enters a shape by solving for the fraction t directly.
 * PrimitiveRayTest lets the broadphase name candidates; each goes through Visit, then Test, which
 * moves the segment into the shape's frame where needed and picks a solver, and Report, which
 * turns the normal to world space and hands the hit to the caller's callback. The callback's
 * m_closestHitFraction is the state they all share: it prunes later hits and ends the work at 0.
 * Shapes without a solver here go to Bullet through ChildRelay.
 */
#include "engine/physics/PrimitiveRay.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// What a solver fills in; it means something only when that solver returned true.
struct Hit {
    btScalar fraction = 1.0f;
    btVector3 normal{0, 0, 0};  // in the shape's frame
};

// The segment a + t·d, t in [0, 1], against the box |x_i| <= h_i.
bool SegmentBox(const btVector3& a, const btVector3& d, const btVector3& h, Hit& hit) {
    // The segment is clipped against one pair of faces at a time, and [enter, leave] is the part
    // still inside all pairs so far. With a.x = -3, d.x = 4 and h.x = 1, x gives t0 = 0.5 and t1 =
    // 1, so the hit is at 0.5 with normal -x.
    btScalar enter = 0.0f, leave = 1.0f;
    int axis = -1;
    btScalar sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these faces never crosses them, and dividing by d[i] would blow
        // up. It either lies between them all along or misses the box.
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -h[i] || a[i] > h[i])
                return false;
            continue;
        }
        const btScalar inv = 1.0f / d[i];
        btScalar t0 = (-h[i] - a[i]) * inv, t1 = (h[i] - a[i]) * inv;
        btScalar s = -1.0f;  // entering through the -h face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        // Strictly greater, so axis stays -1 when no face is crossed after the start; a start
        // exactly on a face it moves in through counts as inside too.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    if (axis < 0)
        return false;  // starts inside
    hit.fraction = enter;
    hit.normal = btVector3(0, 0, 0);
    hit.normal[axis] = sign;
    return true;
}

// The segment against the sphere |x - c| <= r, from outside.
bool SegmentSphere(const btVector3& a, const btVector3& d, const btVector3& c, btScalar r,
                   Hit& hit) {
    // Solves |m + t·d|² = r², with b as half the usual linear term so the factors 2 and 4 drop
    // out. For m = (-3, 0, 0), d = (4, 0, 0), r = 1: cc = 8, aa = 16, b = -12, disc = 16, so t =
    // (12 - 4) / 16 = 0.5.
    const btVector3 m = a - c;
    const btScalar cc = m.dot(m) - r * r;
    if (cc <= 0.0f)
        return false;  // starts inside
    const btScalar aa = d.dot(d), b = m.dot(d);
    if (b >= 0.0f || aa < 1e-18f)
        return false;  // moving away
    const btScalar disc = b * b - aa * cc;
    if (disc < 0.0f)
        return false;
    // The smaller root is the way in; the larger one is the way out.
    const btScalar t = (-b - std::sqrt(disc)) / aa;
    if (t < 0.0f || t > 1.0f)
        return false;
    hit.fraction = t;
    hit.normal = (m + d * t).normalized();
    return true;
}

// The segment against the capsule of radius r around the points ±half on the up axis.
bool SegmentCapsule(const btVector3& a, const btVector3& d, int up, btScalar half, btScalar r,
                    Hit& hit) {
    // The two axes across the capsule, whichever way up points: up = 1 gives u = 2 and v = 0.
    const int u = (up + 1) % 3, v = (up + 2) % 3;
    auto radial = [&](const btVector3& p) { return p[u] * p[u] + p[v] * p[v]; };
    // The point of the core line closest to the start. Within r of it the start is inside, whether
    // beside the cylinder or in a cap.
    const btScalar along = std::clamp(a[up], -half, half);
    btVector3 nearest(0, 0, 0);
    nearest[up] = along;
    if ((a - nearest).length2() <= r * r)
        return false;  // starts inside
    bool found = false;
    // The side: the infinite cylinder, kept where it lies between the caps.
    const btScalar qa = d[u] * d[u] + d[v] * d[v];
    // A segment along the up axis has no sideways motion and cannot enter through the side; only
    // the caps can stop it.
    if (qa > 1e-18f) {
        const btScalar qb = a[u] * d[u] + a[v] * d[v];
        const btScalar qc = radial(a) - r * r;
        const btScalar disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            const btScalar t = (-qb - std::sqrt(disc)) / qa;
            const btScalar y = a[up] + d[up] * t;
            // A start already within the infinite cylinder but past a cap gives a negative t here,
            // and is left to the caps.
            if (t >= 0.0f && t <= 1.0f && y >= -half && y <= half) {
                hit.fraction = t;
                btVector3 n = a + d * t;
                n[up] = 0.0f;
                hit.normal = n.normalized();
                found = true;
            }
        }
    }
    // The caps: the nearer of the two spheres.
    for (const btScalar end : {-half, half}) {
        btVector3 c(0, 0, 0);
        c[up] = end;
        Hit cap;
        if (SegmentSphere(a, d, c, r, cap) && (!found || cap.fraction < hit.fraction)) {
            // Only the half of the sphere beyond the cylinder is the capsule's surface.
            const btScalar y = a[up] + d[up] * cap.fraction;
            // The inner half of each sphere lies within the cylinder, so a hit there is not on the
            // surface.
            if ((end < 0.0f && y <= end) || (end > 0.0f && y >= end)) {
                hit = cap;
                found = true;
            }
        }
    }
    return found;
}

// Passes Bullet's own hits on with the compound child they belong to.
struct ChildRelay : btCollisionWorld::RayResultCallback {
    ChildRelay(btCollisionWorld::RayResultCallback& to, int child) : out(to), index(child) {
        // Bullet's test prunes against the relay's own fraction, so it starts from the caller's
        // nearest hit and is refreshed after each result.
        m_closestHitFraction = to.m_closestHitFraction;
        m_flags = to.m_flags;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = index;
        // For a lone shape (index -1) Bullet's own shape info passes through, so a mesh hit keeps
        // its triangle; a compound's child has it replaced by the child index. info lives on the
        // stack, good only during the call.
        btCollisionWorld::LocalRayResult relayed(r.m_collisionObject,
                                                 index >= 0 ? &info : r.m_localShapeInfo,
                                                 r.m_hitNormalLocal, r.m_hitFraction);
        m_closestHitFraction = out.addSingleResult(relayed, normalInWorld);
        return m_closestHitFraction;
    }
    btCollisionWorld::RayResultCallback& out;
    int index;
};

// Walks the broadphase for a PrimitiveRay.
class PrimitiveRayCallback : public btBroadphaseRayCallback {
  public:
    PrimitiveRayCallback(const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& result)
        : ray_(from, to, result) {
        // The broadphase walks its trees with these, as for Bullet's own ray test.
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse instead of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The ray's length, since dir is a unit vector.
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        return ray_.Visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

  private:
    PrimitiveRay ray_;
};

}  // namespace

bool PrimitiveRay::Visit(const btCollisionObject* object) {
    // Nothing can be nearer than a hit at the very start.
    if (result_.m_closestHitFraction == 0.0f)
        return false;
    if (!result_.needsCollision(const_cast<btCollisionObject*>(object)->getBroadphaseHandle()))
        return true;
    Test(object, object->getCollisionShape(), object->getWorldTransform(), -1);
    return result_.m_closestHitFraction != 0.0f;
}

void PrimitiveRay::Report(const btCollisionObject* object, const btTransform& xf, btScalar fraction,
                          const btVector3& normal, int child) {
    // Equal distances are dropped, which keeps the first one visited. As Bullet's callbacks start
    // at 1, a hit exactly at the segment's end is dropped as well.
    if (fraction >= result_.m_closestHitFraction)
        return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult r(object, child >= 0 ? &info : nullptr,
                                       (xf.getBasis() * normal).normalized(), fraction);
    // The returned fraction is not used: pruning relies on the callback lowering its own
    // m_closestHitFraction.
    result_.addSingleResult(r, true);
}

void PrimitiveRay::Test(const btCollisionObject* object, const btCollisionShape* shape,
                        const btTransform& xf, int child) {
    Hit hit;
    switch (shape->getShapeType()) {
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            // Child transforms build up on the way down. In nested compounds the index reported is
            // that of the innermost child.
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                Test(object, compound->getChildShape(i), xf * compound->getChildTransform(i), i);
            return;
        }
        case BOX_SHAPE_PROXYTYPE: {
            // Moving both ends into the box's frame turns and shifts the segment without scaling
            // it, so the fraction found there holds in the world too.
            const btTransform inv = xf.inverse();
            const btVector3 a = inv * from_;
            if (SegmentBox(a, inv * to_ - a,
                           static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), hit))
                Report(object, xf, hit.fraction, hit.normal, child);
            return;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
            if (SegmentSphere(from_, to_ - from_, xf.getOrigin(), r, hit)) {
                // A sphere needs no turning, so it is solved in world space; its normal is turned
                // into the shape's frame only because Report turns it back.
                hit.normal = xf.getBasis().transpose() * hit.normal;  // reported in world
                Report(object, xf, hit.fraction, hit.normal, child);
            }
            return;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const btTransform inv = xf.inverse();
            const btVector3 a = inv * from_;
            // Bullet's half height leaves out the caps: it is the distance from the centre to each
            // cap's centre, as SegmentCapsule expects.
            if (SegmentCapsule(a, inv * to_ - a, capsule->getUpAxis(), capsule->getHalfHeight(),
                               capsule->getRadius(), hit))
                Report(object, xf, hit.fraction, hit.normal, child);
            return;
        }
        default: {
            btTransform rayFrom = btTransform::getIdentity(), rayTo = rayFrom;
            rayFrom.setOrigin(from_);
            rayTo.setOrigin(to_);
            ChildRelay relay(result_, child);
            // The wrapper carries xf, so a compound's child is tested at its own place and not at
            // the object's.
            btCollisionObjectWrapper wrap(nullptr, shape, object, xf, -1, -1);
            btCollisionWorld::rayTestSingleInternal(rayFrom, rayTo, &wrap, relay);
            return;
        }
    }
}

void PrimitiveRayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                      btCollisionWorld::RayResultCallback& result) {
    PrimitiveRayCallback walk(from, to, result);
    // Bullet's rayTest is not a const method, hence the cast.
    const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, walk);
}

}  // namespace engine
