#include "engine/physics/CapsuleBoxCollision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vec3.hpp>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine {

namespace {

// The geometry runs in double: a nearly flat stretch of segment (one all but parallel to a
// face) is told from its true nearest point only past float resolution, and the courses lie
// far enough from the origin that a relative transform in float loses millimetres.
using V = glm::dvec3;

// Below this core distance the direction between the closest points is noise, so the
// overlapping branch (which needs no direction) answers instead; the two agree there.
constexpr double kTouching = 1e-6;
// An edge axis must beat a face axis by this much: faces give steadier normals.
constexpr double kFaceBias = 1e-6;
// A segment within this slope of a face is parallel to it.
constexpr double kParallel = 1e-5;

V ToV(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btVector3 ToBt(const V& v) {
    return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}
// Row i of a basis as the image of axis i under its transpose.
glm::dmat3 ToM(const btMatrix3x3& m) {
    glm::dmat3 out;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[c][r] = m[r][c];
    return out;
}

// Squared distance of x to the slab [-h, h] on one axis.
double Outside(double x, double h) {
    const double d = std::fabs(x) - h;
    return d > 0 ? d * d : 0;
}

double SquaredDistance(const V& p, const V& h) {
    return Outside(p.x, h.x) + Outside(p.y, h.y) + Outside(p.z, h.z);
}

// The parameter in [0, 1] of the point of segment a + t d nearest the box [-h, h]. The
// squared distance is convex and quadratic between the parameters where the segment crosses
// a slab face, so each piece is minimised in closed form. Where a whole stretch is nearest
// (a segment parallel to a face), its middle is taken and `unique` is cleared.
double NearestOnSegment(const V& a, const V& d, const V& h, bool* unique) {
    double cuts[8];
    int n = 0;
    cuts[n++] = 0;
    cuts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0)
            continue;
        for (const double face : {h[i], -h[i]}) {
            const double t = (face - a[i]) / d[i];
            if (t > 0 && t < 1)
                cuts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight: an insertion sort
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);

    double best = std::numeric_limits<double>::max(), lo = 0, hi = 0;
    bool bestFlat = false;
    for (int k = 0; k + 1 < n; ++k) {
        const double t0 = cuts[k], t1 = cuts[k + 1];
        if (t1 <= t0)
            continue;
        const double mid = 0.5 * (t0 + t1);
        // On this piece each axis is below, inside or above its slab throughout.
        double curvature = 0, slope = 0;
        for (int i = 0; i < 3; ++i) {
            const double x = a[i] + mid * d[i];
            double offset;
            if (x > h[i])
                offset = a[i] - h[i];
            else if (x < -h[i])
                offset = a[i] + h[i];
            else
                continue;
            curvature += d[i] * d[i];
            slope += d[i] * offset;
        }
        const double at = curvature > 0 ? std::clamp(-slope / curvature, t0, t1) : mid;
        const double value = SquaredDistance(a + d * at, h);
        // Flat: the whole piece is as near as its nearest point, to rounding (a segment
        // parallel to a face, or inside the box).
        const double tol = value * 1e-12 + 1e-24;
        const bool flat = SquaredDistance(a + d * t0, h) - value <= tol &&
                          SquaredDistance(a + d * t1, h) - value <= tol;
        const double from = flat ? t0 : at, to = flat ? t1 : at;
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
    return 0.5 * (lo + hi);
}

// Closest points between segments p + s u and q + t v, s and t in [0, 1]; returns s.
double SegmentSegment(const V& p, const V& u, const V& q, const V& v) {
    const V w = p - q;
    const double a = glm::dot(u, u), b = glm::dot(u, v), c = glm::dot(v, v);
    const double d = glm::dot(u, w), e = glm::dot(v, w);
    const double denom = a * c - b * b;
    double s = denom > 1e-12 * a * c ? std::clamp((b * e - c * d) / denom, 0.0, 1.0) : 0;
    double t = c > 0 ? (b * s + e) / c : 0;
    if (t < 0 || t > 1) {
        t = std::clamp(t, 0.0, 1.0);
        s = a > 0 ? std::clamp((b * t - d) / a, 0.0, 1.0) : 0;
    }
    return s;
}

// The point of segment a + t d deepest against the box face with normal `sign` times axis
// `axis`, among the points over that face (inside the other two slabs), so that the contact
// lies on the face; the middle of them where the segment is parallel to it.
double FaceWitness(const V& a, const V& d, const V& h, int axis, double sign) {
    double lo = 0, hi = 1;
    for (int j = 0; j < 3; ++j) {
        if (j == axis)
            continue;
        if (d[j] == 0) {
            if (std::fabs(a[j]) > h[j])
                lo = 1, hi = 0;
            continue;
        }
        double t0 = (-h[j] - a[j]) / d[j], t1 = (h[j] - a[j]) / d[j];
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    if (lo > hi)  // only just touching the face's edge: all of it is as good
        lo = 0, hi = 1;
    const double along = d[axis] * sign;
    if (std::fabs(along) <= kParallel * glm::length(d))
        return 0.5 * (lo + hi);
    return along > 0 ? lo : hi;
}

}  // namespace

CapsuleBoxContact CapsuleBoxClosest(const btCapsuleShape& capsule, const btTransform& capsuleWorld,
                                    const btBoxShape& box, const btTransform& boxWorld) {
    const double radius = capsule.getRadius();
    const double margin = box.getMargin();
    // A box smaller than its margin has a negative core; it is a rounded point there.
    const V h = glm::max(ToV(box.getHalfExtentsWithoutMargin()), V(0));

    // The core segment in the box's frame: a + t d, t in [0, 1].
    const glm::dmat3 boxBasis = ToM(boxWorld.getBasis());
    const glm::dmat3 toBox = glm::transpose(boxBasis);
    const V boxOrigin = ToV(boxWorld.getOrigin());
    V half(0);
    half[capsule.getUpAxis()] = capsule.getHalfHeight();
    const V u = toBox * (ToM(capsuleWorld.getBasis()) * half);
    const V a = toBox * (ToV(capsuleWorld.getOrigin()) - boxOrigin) - u;
    const V d = u * 2.0;

    V normal, onBox;
    double distance;
    bool unique = true;
    const double t = NearestOnSegment(a, d, h, &unique);
    const V s = a + d * t;
    const V q = glm::clamp(s, -h, h);
    const V gap = s - q;
    const double gap2 = glm::dot(gap, gap);
    if (gap2 > kTouching * kTouching) {
        const double core = std::sqrt(gap2);
        // Nearest inside the segment, the direction is square to it; rounding in the small
        // components of the gap would tilt it, so that is imposed. Only the clamped axes
        // take part (the nearest box feature spans the others).
        V dir = gap;
        V across(0);
        for (int i = 0; i < 3; ++i)
            if (gap[i] != 0)
                across[i] = d[i];
        const double across2 = glm::dot(across, across);
        if (unique && t > 0 && t < 1 && across2 > 0) {
            // A true interior minimum needs only a touch; more means a nearly flat stretch.
            const V tilt = across * (glm::dot(gap, across) / across2);
            if (glm::dot(tilt, tilt) <= gap2 * 1e-4)
                dir -= tilt;
        }
        normal = glm::normalize(dir);
        onBox = q + normal * margin;
        distance = core - radius - margin;
    } else {
        // The cores meet: the smallest translation that parts them, over every axis a face
        // of their difference can have.
        double depth = std::numeric_limits<double>::max();
        int axis = -1;  // 0-2 a face of the box, 3-5 the segment across that box axis
        V best(0);
        const double d2 = glm::dot(d, d);
        for (int i = 0; i < 6; ++i) {
            V l(0);
            if (i < 3) {
                l[i] = 1;
            } else {
                V e(0);
                e[i - 3] = 1;
                l = glm::cross(d, e);
                const double l2 = glm::dot(l, l);
                if (l2 <= 1e-12 * d2 || l2 == 0)
                    continue;
                l /= std::sqrt(l2);
            }
            const double reach = glm::dot(h, glm::abs(l));
            const double p0 = glm::dot(a, l), p1 = p0 + glm::dot(d, l);
            const double up = reach - std::min(p0, p1);    // pushed along +l
            const double down = std::max(p0, p1) + reach;  // pushed along -l
            const double o = std::min(up, down);
            if (o < depth - (i < 3 ? 0 : kFaceBias)) {
                depth = o;
                axis = i;
                best = up <= down ? l : -l;
            }
        }
        normal = best;
        double at;
        if (axis < 3) {
            at = FaceWitness(a, d, h, axis, normal[axis]);
        } else {
            // The box edge along that axis that is outermost along the normal.
            const int e = axis - 3;
            V corner;
            for (int j = 0; j < 3; ++j)
                corner[j] = normal[j] >= 0 ? h[j] : -h[j];
            corner[e] = -h[e];
            V edge(0);
            edge[e] = 2 * h[e];
            at = SegmentSegment(a, d, corner, edge);
        }
        onBox = a + d * at + normal * (depth + margin);
        distance = -depth - radius - margin;
    }
    return {ToBt(boxBasis * normal), ToBt(boxBasis * onBox + boxOrigin),
            static_cast<btScalar>(distance)};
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
