/*
 * Turns a node's pose and the lens values into view and projection matrices, and maps points
 * between world space and screen pixels. Both mappings share one view-projection matrix, cached in
 * view_ and built for the aspect of Input's current screen size. Enabling a camera puts it in the
 * registry that Main searches; disabling it takes it out.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Registry.h"

namespace engine {

// The strict comparison lets the earlier registry entry keep a tie. Null when no camera is
// enabled.
Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Registry<Camera>::Items())
        if (!best || c->depth > best->depth)
            best = c;
    return best;
}

glm::mat4 Camera::ViewMatrix() const {
    const Node& n = GetNode();
    const glm::vec3 eye = n.Position();
    return glm::lookAt(eye, eye + n.Forward(), n.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // lookAt is right-handed: looking down +z it would put +x on the left. Mirroring x
    // puts it on the right; front faces then wind clockwise on screen.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    return mirror * glm::perspective(glm::radians(fieldOfView_), aspect, nearClip, farClip);
}

const Camera::ViewCache& Camera::View(float aspect) const {
    const Node& n = GetNode();
    const std::uint64_t revision = n.TransformRevision();
    // The clip planes are public fields that can change without a call, so the lens is compared by
    // value; the node's pose is tracked by its revision number.
    if (revision != view_.revision || aspect != view_.aspect || fieldOfView_ != view_.fov ||
        nearClip != view_.nearClip || farClip != view_.farClip) {
        view_.viewProjection = ProjectionMatrix(aspect) * ViewMatrix();
        view_.position = n.Position();
        view_.forward = n.Forward();
        view_.revision = revision;
        view_.aspect = aspect;
        view_.fov = fieldOfView_;
        view_.nearClip = nearClip;
        view_.farClip = farClip;
    }
    return view_;
}

const glm::mat4& Camera::ViewProjection(float aspect) const {
    return View(aspect).viewProjection;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const float w = static_cast<float>(Input::ScreenWidth()),
                h = static_cast<float>(Input::ScreenHeight());
    const ViewCache& view = View(w / h);
    const glm::vec4 clip = view.viewProjection * glm::vec4(world, 1.0f);
    // A point level with the eye has w = 0, and the tiny divisor keeps the result finite. Points
    // behind the camera still get an x and y; only their negative z tells them apart.
    const glm::vec3 ndc = glm::vec3(clip) / (clip.w != 0.0f ? clip.w : 1e-6f);
    const float distance = glm::dot(world - view.position, view.forward);
    return {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, distance};
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixels) const {
    const float w = static_cast<float>(Input::ScreenWidth()),
                h = static_cast<float>(Input::ScreenHeight());
    const glm::mat4 inv = glm::inverse(ViewProjection(w / h));
    const glm::vec2 ndc(pixels.x / w * 2 - 1, pixels.y / h * 2 - 1);
    // Unprojects the pixel at the near (-1) and far (1) planes, so the ray starts on the near
    // plane, not at the eye. On a screen 540 wide, pixel 405 gives x = 0.5.
    glm::vec4 a = inv * glm::vec4(ndc, -1, 1), b = inv * glm::vec4(ndc, 1, 1);
    a /= a.w;
    b /= b.w;
    return {glm::vec3(a), glm::normalize(glm::vec3(b - a))};
}

void Camera::OnEnable() {
    Registry<Camera>::Add(this);
}
void Camera::OnDisable() {
    Registry<Camera>::Remove(this);
}

}  // namespace engine
