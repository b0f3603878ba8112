/*
 * Turns a node from one orientation to another. Capture must run before Apply: it reads the node
 * once and stores both ends as quaternions and as Euler angles, and Apply then works from those
 * alone. Fast mode blends the quaternions, the other mode scales angles.
 */
#include "engine/tween/RotationPlugin.h"

#include "engine/core/Node.h"

namespace engine {

RotationPlugin::RotationPlugin(Node* node, bool local, glm::vec3 givenDegrees, RotateMode mode)
    : node_(node), local_(local), given_(givenDegrees), mode_(mode) {}

glm::quat RotationPlugin::Read() const {
    return local_ ? node_->LocalRotation() : node_->Rotation();
}

void RotationPlugin::Write(const glm::quat& q) const {
    if (local_)
        node_->SetLocalRotation(q);
    else
        node_->SetRotation(q);
}

void RotationPlugin::Capture(bool relative, bool from) {
    const glm::quat current = Read();
    const glm::vec3 currentEuler = QuatToEuler(current);
    relative_ = relative;
    glm::vec3 a = currentEuler;
    glm::vec3 b = relative ? currentEuler + given_ : given_;
    glm::quat qa = current;
    // A relative turn is applied on top of the current orientation, so that the angles
    // read back from it (which may come in another but equal form) do not matter.
    glm::quat qb = relative ? EulerToQuat(given_) * current : EulerToQuat(given_);
    if (from) {
        std::swap(a, b);
        std::swap(qa, qb);
    }
    startEuler_ = a;
    endEuler_ = b;
    startQuat_ = qa;
    endQuat_ = qb;
    // A relative change is the given angles themselves, free of the angles read back from the
    // node.
    change_ = relative ? (from ? -given_ : given_) : b - a;
}

void RotationPlugin::Apply(int cycle, float eased) {
    // The stored quaternion avoids a round trip through Euler angles.
    if (cycle == 0 && eased == 0.0f)
        return Write(startQuat_);
    if (cycle == 0 && eased == 1.0f && mode_ == RotateMode::Fast)
        return Write(endQuat_);
    if (mode_ == RotateMode::Fast) {
        glm::quat q = glm::slerp(startQuat_, endQuat_, eased);
        if (cycle > 0) {
            // Later cycles repeat the whole turn: from 0 to 90 degrees, cycle 1 at 0.5 gives 45 +
            // 90 = 135. A turn of almost nothing has no usable axis and is skipped.
            const glm::quat delta = endQuat_ * glm::inverse(startQuat_);
            const float angle = glm::angle(delta);
            if (angle > 1e-6f)
                q = glm::angleAxis(angle * static_cast<float>(cycle), glm::axis(delta)) * q;
        }
        return Write(glm::normalize(q));
    }
    // From 0 to 720 degrees, x = 0.25 gives 180.
    const float x = static_cast<float>(cycle) + eased;
    if (relative_)
        return Write(glm::normalize(EulerToQuat(change_ * x) * startQuat_));
    Write(EulerToQuat(startEuler_ + (endEuler_ - startEuler_) * x));
}

}  // namespace engine
