#include "engine/physics/CapsuleBoxCollision.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine {

namespace {

// Below this core distance the direction between the closest points is noise, so the
// overlapping branch (which needs no direction) answers instead; the two agree there.
constexpr btScalar kTouching = btScalar(1e-4);
// An edge axis must beat a face axis by this much: faces give steadier normals.
constexpr btScalar kFaceBias = btScalar(1e-5);
// A segment within this slope of a face is parallel to it.
constexpr btScalar kParallel = btScalar(1e-5);

// Squared distance of x to the slab [-h, h] on one axis.
btScalar Outside(btScalar x, btScalar h) {
    const btScalar d = std::fabs(x) - h;
    return d > 0 ? d * d : 0;
}

btScalar SquaredDistance(const btVector3& p, const btVector3& h) {
    return Outside(p.x(), h.x()) + Outside(p.y(), h.y()) + Outside(p.z(), h.z());
}

// The parameter in [0, 1] of the point of segment a + t d nearest the box [-h, h]. The
// squared distance is convex and quadratic between the parameters where the segment crosses
// a slab face, so each piece is minimised in closed form. Where a whole stretch is nearest
// (a segment parallel to a face), its middle is taken.
btScalar NearestOnSegment(const btVector3& a, const btVector3& d, const btVector3& h,
                          bool* unique) {
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    cuts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0)
            continue;
        for (const btScalar face : {h[i], -h[i]}) {
            const btScalar t = (face - a[i]) / d[i];
            if (t > 0 && t < 1)
                cuts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight: an insertion sort
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);

    btScalar best = BT_LARGE_FLOAT, lo = 0, hi = 0;
    bool bestFlat = false;
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = cuts[k], t1 = cuts[k + 1];
        if (t1 <= t0)
            continue;
        const btScalar mid = btScalar(0.5) * (t0 + t1);
        // On this piece each axis is below, inside or above its slab throughout.
        btScalar curvature = 0, slope = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar x = a[i] + mid * d[i];
            btScalar offset;
            if (x > h[i])
                offset = a[i] - h[i];
            else if (x < -h[i])
                offset = a[i] + h[i];
            else
                continue;
            curvature += d[i] * d[i];
            slope += d[i] * offset;
        }
        const btScalar at = curvature > 0 ? std::clamp(-slope / curvature, t0, t1) : mid;
        const btScalar value = SquaredDistance(a + d * at, h);
        // Flat: the whole piece is as near as its nearest point, to rounding (a segment
        // parallel to a face, or inside the box).
        const btScalar tol = value * btScalar(1e-6) + btScalar(1e-12);
        const bool flat = SquaredDistance(a + d * t0, h) - value <= tol &&
                          SquaredDistance(a + d * t1, h) - value <= tol;
        const btScalar from = flat ? t0 : at, to = flat ? t1 : at;
        if (std::fabs(value - best) <= tol && (flat || bestFlat)) {
            lo = std::min(lo, from);
            hi = std::max(hi, to);
            bestFlat = true;
        } else if (value < best) {
            best = value;
            lo = from;
            hi = to;
            bestFlat = flat;
        }
    }
    *unique = !bestFlat;
    return btScalar(0.5) * (lo + hi);
}

// Closest points between segments p + s u and q + t v, s and t in [0, 1]; returns s.
btScalar SegmentSegment(const btVector3& p, const btVector3& u, const btVector3& q,
                        const btVector3& v) {
    const btVector3 w = p - q;
    const btScalar a = u.dot(u), b = u.dot(v), c = v.dot(v), d = u.dot(w), e = v.dot(w);
    const btScalar denom = a * c - b * b;
    btScalar s = denom > SIMD_EPSILON * a * c
                     ? std::clamp((b * e - c * d) / denom, btScalar(0), btScalar(1))
                     : 0;
    btScalar t = c > 0 ? (b * s + e) / c : 0;
    if (t < 0 || t > 1) {
        t = std::clamp(t, btScalar(0), btScalar(1));
        s = a > 0 ? std::clamp((b * t - d) / a, btScalar(0), btScalar(1)) : 0;
    }
    return s;
}

// The point of segment a + t d deepest against the box face with normal `sign` times axis
// `axis`, among the points over that face (inside the other two slabs), so that the contact
// lies on the face; the middle of them where the segment is parallel to it.
btScalar FaceWitness(const btVector3& a, const btVector3& d, const btVector3& h, int axis,
                     btScalar sign) {
    btScalar lo = 0, hi = 1;
    for (int j = 0; j < 3; ++j) {
        if (j == axis)
            continue;
        if (d[j] == 0) {
            if (std::fabs(a[j]) > h[j])
                lo = 1, hi = 0;
            continue;
        }
        btScalar t0 = (-h[j] - a[j]) / d[j], t1 = (h[j] - a[j]) / d[j];
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    if (lo > hi)  // only just touching the face's edge: all of it is as good
        lo = 0, hi = 1;
    const btScalar along = d[axis] * sign;
    if (std::fabs(along) <= kParallel * d.length())
        return btScalar(0.5) * (lo + hi);
    return along > 0 ? lo : hi;
}

}  // namespace

CapsuleBoxContact CapsuleBoxClosest(const btCapsuleShape& capsule, const btTransform& capsuleWorld,
                                    const btBoxShape& box, const btTransform& boxWorld) {
    const btScalar radius = capsule.getRadius();
    const btScalar margin = box.getMargin();
    // A box smaller than its margin has a negative core; it is a rounded point there.
    const btVector3& core = box.getHalfExtentsWithoutMargin();
    const btVector3 h(std::max(core.x(), btScalar(0)), std::max(core.y(), btScalar(0)),
                      std::max(core.z(), btScalar(0)));

    // The core segment in the box's frame: a + t d, t in [0, 1].
    const btTransform rel = boxWorld.inverseTimes(capsuleWorld);
    btVector3 half(0, 0, 0);
    half[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btVector3 u = rel.getBasis() * half;
    const btVector3 a = rel.getOrigin() - u;
    const btVector3 d = u * 2;

    btVector3 normal, onBox;
    btScalar distance;
    bool unique = true;
    const btScalar t = NearestOnSegment(a, d, h, &unique);
    const btVector3 s = a + d * t;
    const btVector3 q(std::clamp(s.x(), -h.x(), h.x()), std::clamp(s.y(), -h.y(), h.y()),
                      std::clamp(s.z(), -h.z(), h.z()));
    const btVector3 gap = s - q;
    const btScalar gap2 = gap.length2();
    if (gap2 > kTouching * kTouching) {
        const btScalar core = std::sqrt(gap2);
        // Nearest inside the segment, the direction is square to it; rounding in the small
        // components of the gap would tilt it, so that is imposed.
        // The box feature nearest is its face, edge or corner across the clamped axes; only
        // those take part (an edge's own direction stays exactly out of the normal).
        btVector3 dir = gap;
        btVector3 across(0, 0, 0);
        for (int i = 0; i < 3; ++i)
            if (gap[i] != 0)
                across[i] = d[i];
        const btScalar across2 = across.length2();
        if (unique && t > 0 && t < 1 && across2 > 0) {
            // A true interior minimum needs only a touch; more means a nearly flat stretch.
            const btVector3 tilt = across * (gap.dot(across) / across2);
            if (tilt.length2() <= gap2 * btScalar(1e-4))
                dir -= tilt;
        }
        normal = dir.normalized();
        onBox = q + normal * margin;
        distance = core - radius - margin;
    } else {
        // The cores meet: the smallest translation that parts them, over every axis a face
        // of their difference can have.
        btScalar depth = BT_LARGE_FLOAT;
        int axis = -1;  // 0-2 a face of the box, 3-5 the segment across that box axis
        btVector3 best(0, 0, 0);
        const btScalar d2 = d.length2();
        for (int i = 0; i < 6; ++i) {
            btVector3 l(0, 0, 0);
            if (i < 3) {
                l[i] = 1;
            } else {
                btVector3 e(0, 0, 0);
                e[i - 3] = 1;
                l = d.cross(e);
                const btScalar l2 = l.length2();
                if (l2 <= SIMD_EPSILON * d2 || l2 == 0)
                    continue;
                l /= std::sqrt(l2);
            }
            const btScalar reach = h.dot(l.absolute());
            const btScalar p0 = a.dot(l), p1 = p0 + d.dot(l);
            const btScalar up = reach - std::min(p0, p1);    // pushed along +l
            const btScalar down = std::max(p0, p1) + reach;  // pushed along -l
            const btScalar o = std::min(up, down);
            if (o < depth - (i < 3 ? 0 : kFaceBias)) {
                depth = o;
                axis = i;
                best = up <= down ? l : -l;
            }
        }
        normal = best;
        btScalar at;
        if (axis < 3) {
            at = FaceWitness(a, d, h, axis, normal[axis]);
        } else {
            // The box edge along that axis that is outermost along the normal.
            const int e = axis - 3;
            btVector3 corner;
            for (int j = 0; j < 3; ++j)
                corner[j] = normal[j] >= 0 ? h[j] : -h[j];
            corner[e] = -h[e];
            btVector3 edge(0, 0, 0);
            edge[e] = 2 * h[e];
            at = SegmentSegment(a, d, corner, edge);
        }
        onBox = a + d * at + normal * (depth + margin);
        distance = -depth - radius - margin;
    }
    return {boxWorld.getBasis() * normal, boxWorld * onBox, distance};
}

CapsuleBoxCollision::CapsuleBoxCollision(btPersistentManifold* manifold,
                                         const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(manifold), swapped_(swapped) {}

CapsuleBoxCollision::~CapsuleBoxCollision() {
    if (ownManifold_ && manifold_)
        m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxCollision::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    // Made on first use and in the pair's order, as the convex-convex path does.
    if (!manifold_) {
        manifold_ =
            m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
    result->setPersistentManifold(manifold_);

    const btCollisionObjectWrapper* capsule = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* box = swapped_ ? body0 : body1;
    const CapsuleBoxContact c = CapsuleBoxClosest(
        *static_cast<const btCapsuleShape*>(capsule->getCollisionShape()),
        capsule->getWorldTransform(), *static_cast<const btBoxShape*>(box->getCollisionShape()),
        box->getWorldTransform());

    const btScalar threshold =
        manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    if (c.distance < threshold) {
        // The result's second body is "B": the box, or the capsule when the pair is swapped.
        if (swapped_)
            result->addContactPoint(-c.normalOnBox, c.pointOnBox + c.normalOnBox * c.distance,
                                    c.distance);
        else
            result->addContactPoint(c.normalOnBox, c.pointOnBox, c.distance);
    }
    if (ownManifold_)
        result->refreshContactPoints();
}

btScalar CapsuleBoxCollision::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*,
                                                    const btDispatcherInfo&, btManifoldResult*) {
    return 1;  // the worlds that register this step without continuous collision
}

void CapsuleBoxCollision::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownManifold_)
        manifolds.push_back(manifold_);
}

btCollisionAlgorithm* CapsuleBoxCollision::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The dispatcher's pool hands out blocks sized for Bullet's own algorithms.
    static_assert(sizeof(CapsuleBoxCollision) <= sizeof(btConvexConvexAlgorithm));
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxCollision));
    return new (mem) CapsuleBoxCollision(ci.m_manifold, ci, body0, body1, m_swapped);
}

void RegisterPrimitiveCollisions(btCollisionDispatcher& dispatcher) {
    static CapsuleBoxCollision::CreateFunc straight;
    static CapsuleBoxCollision::CreateFunc swapped = [] {
        CapsuleBoxCollision::CreateFunc f;
        f.m_swapped = true;
        return f;
    }();
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &straight);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &swapped);
}

}  // namespace engine
