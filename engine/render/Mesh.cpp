/*
 * Stores triangle meshes and generates the procedural shapes. A shape factory only wraps its
 * parameters in a builder lambda; the first getter call that finds the builder still set goes
 * through RealizeNow, which runs it and hands the arrays to SetData. SetData replaces vertices and
 * indices together and then refreshes revision and bounds, so these stay in step. Curved and flat
 * surfaces alike are sampled by AddGrid, which settles the winding itself; only the cylinder caps
 * write their own triangles.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
// Starts at 1, so 0 is not handed out; atomic, so meshes constructed on different threads get
// different ids.
std::atomic<std::uint64_t> nextMeshId{1};
constexpr float kPi = glm::pi<float>();

using Verts = std::vector<Vertex>;
using Idx = std::vector<std::uint32_t>;

// A grid of (cols+1)×(rows+1) vertices from a surface function; triangles wind so the
// normal the function gives faces out.
template <class F>
void AddGrid(Verts& v, Idx& i, int cols, int rows, F&& at) {
    // Indices are offset by the vertices already present, so grids can share one array: the second
    // face of a box starts at 4.
    const auto base = static_cast<std::uint32_t>(v.size());
    // Both ends are included, so a closed surface repeats its first column at s = 1: same
    // position, but its own u, which keeps the texture from running backwards across the seam.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
            v.push_back(at(static_cast<float>(c) / cols, static_cast<float>(r) / rows));
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const std::uint32_t a = base + r * stride + c, b = a + 1, d = a + stride, e = d + 1;
            // Check orientation against the surface normal so any parametrisation works.
            const glm::vec3 n = v[a].normal + v[e].normal;
            const glm::vec3 cr =
                glm::cross(v[b].position - v[a].position, v[e].position - v[a].position);
            const glm::vec3 cr2 =
                glm::cross(v[e].position - v[a].position, v[d].position - v[a].position);
            // At a pole or a cone's tip two corners coincide and one cross product shrinks to
            // about zero, so the longer one decides. For the default Plane it is (0, -100, 0)
            // against n = (0, 2, 0): the dot product is -200, and the order is flipped to face up.
            const bool flip = glm::dot(glm::length(cr) > glm::length(cr2) ? cr : cr2, n) < 0.0f;
            if (!flip) {
                i.insert(i.end(), {a, b, e, a, e, d});
            } else {
                i.insert(i.end(), {a, e, b, a, d, e});
            }
        }
    }
}
}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) : Mesh() {
    SetData(std::move(vertices), std::move(indices));
}

Mesh::Mesh(Builder build) : Mesh() {
    build_ = std::move(build);
}

void Mesh::RealizeNow() const {
    auto build = std::move(build_);
    // A moved-from std::function is not guaranteed to be empty, and Realize would run the builder
    // again if it still looked set.
    build_ = nullptr;
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    build(v, idx);
    // Going through SetData also computes the bounds and takes the revision from 0 to 1.
    const_cast<Mesh&>(*this).SetData(std::move(v), std::move(idx));
}

void Mesh::SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    build_ = nullptr;  // data set by hand replaces what a builder would have made
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++revision_;
    ComputeBounds();
}

void Mesh::ComputeBounds() {
    // An empty mesh has no first vertex to start from and gets a zero-size box at the origin.
    if (vertices_.empty()) {
        boundsMin_ = boundsMax_ = glm::vec3(0.0f);
        return;
    }
    boundsMin_ = boundsMax_ = vertices_[0].position;
    for (const auto& v : vertices_) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    return std::make_shared<Mesh>([=](Verts& v, Idx& idx) {
        const glm::vec3 h = size * 0.5f;
        struct Face {
            glm::vec3 n, u, w;  // normal, and two in-plane axes with cross(u, w) = n
        };
        const Face faces[] = {
            {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
            {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        };
        for (const Face& f : faces) {
            // Each face gets its own four corners, 24 in all, because corners shared between faces
            // could not keep flat normals.
            AddGrid(v, idx, 1, 1, [&](float s, float t) {
                Vertex x;
                // s and t are stretched from 0..1 to -1..1. For size (1, 2, 3), the +x face at s =
                // t = 0 gives h * (1, -1, 1) = (0.5, -1, 1.5).
                x.position = h * (f.n + f.u * (s * 2 - 1) + f.w * (t * 2 - 1));
                x.normal = f.n;
                x.uv = {s, t};
                return x;
            });
        }
    });
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    return std::make_shared<Mesh>([=](Verts& v, Idx& idx) {
        AddGrid(v, idx, segments, rings, [&](float s, float t) {
            const float phi = s * 2 * kPi, theta = t * kPi;  // theta from the bottom pole
            const glm::vec3 n(std::sin(theta) * std::sin(phi), -std::cos(theta),
                              std::sin(theta) * std::cos(phi));
            return Vertex{n * radius, n, {s, t}};
        });
    });
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // Half the straight part: 1 - 0.5 = 0.5 by default. A height below twice the radius gives 0,
    // leaving a sphere of the full radius, taller than the height asked for.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    return std::make_shared<Mesh>([=](Verts& v, Idx& idx) {
        // Each cap has its own equator row, and the one extra step between them is the side wall.
        // With 6 cap rings, rows 0..6 are the bottom and 7..13 the top; rows 6 and 7 share theta =
        // pi/2 and differ only in yOffset.
        const int rows = capRings * 2 + 1;
        AddGrid(v, idx, segments, rows, [&](float s, float t) {
            const float phi = s * 2 * kPi;
            // Rounding recovers the whole row number from t = r / rows; truncating could land one
            // row short.
            const int row = static_cast<int>(std::lround(t * rows));
            float theta;  // 0 bottom pole .. pi top pole
            float yOffset;
            if (row <= capRings) {
                theta = (static_cast<float>(row) / capRings) * kPi * 0.5f;
                yOffset = -half;
            } else {
                theta =
                    kPi * 0.5f + (static_cast<float>(row - capRings - 1) / capRings) * kPi * 0.5f;
                yOffset = half;
            }
            const glm::vec3 n(std::sin(theta) * std::sin(phi), -std::cos(theta),
                              std::sin(theta) * std::cos(phi));
            glm::vec3 p = n * radius;
            p.y += yOffset;
            return Vertex{p, n, {s, (p.y + height * 0.5f) / std::max(height, 1e-4f)}};
        });
    });
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, float topRadius) {
    segments = std::max(segments, 3);
    if (topRadius < 0)
        topRadius = radius;
    const float h = height * 0.5f;
    return std::make_shared<Mesh>([=](Verts& v, Idx& idx) {
        // Tilts the side normals to match the taper: radius 0.5 to 0 over height 1 gives 0.5, and
        // equal radii give 0.
        const float slope = (radius - topRadius) / std::max(height, 1e-4f);
        AddGrid(v, idx, segments, 1, [&](float s, float t) {
            const float phi = s * 2 * kPi;
            const float r = radius + (topRadius - radius) * t;
            const glm::vec3 dir(std::sin(phi), 0, std::cos(phi));
            return Vertex{dir * r + glm::vec3(0, -h + t * height, 0),
                          glm::normalize(dir + glm::vec3(0, slope, 0)),
                          {s, t}};
        });
        // caps: a fan each
        for (int side = 0; side < 2; ++side) {
            const float y = side == 0 ? -h : h;
            const float r = side == 0 ? radius : topRadius;
            if (r <= 0)
                continue;
            const glm::vec3 n(0, side == 0 ? -1.0f : 1.0f, 0);
            const auto center = static_cast<std::uint32_t>(v.size());
            v.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
            // The rim is separate from the side's vertices, whose normals point outwards, and
            // repeats its first point so that a + 1 needs no wrap.
            for (int k = 0; k <= segments; ++k) {
                const float phi = static_cast<float>(k) / segments * 2 * kPi;
                v.push_back({{std::sin(phi) * r, y, std::cos(phi) * r},
                             n,
                             {0.5f + 0.5f * std::sin(phi), 0.5f + 0.5f * std::cos(phi)}});
            }
            for (int k = 0; k < segments; ++k) {
                // For the top, center, a, b follows cross(+z, +x) = +y and faces up; the bottom
                // swaps a and b to face down.
                const std::uint32_t a = center + 1 + k, b = a + 1;
                // Going round with phi turns from +z to +x: seen from +y that is clockwise.
                if (side == 1)
                    idx.insert(idx.end(), {center, a, b});
                else
                    idx.insert(idx.end(), {center, b, a});
            }
        }
    });
}

std::shared_ptr<Mesh> Mesh::Torus(float majorRadius, float minorRadius, int majorSegments,
                                  int minorSegments) {
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    return std::make_shared<Mesh>([=](Verts& v, Idx& idx) {
        AddGrid(v, idx, majorSegments, minorSegments, [&](float s, float t) {
            // a goes round the y axis and b round the tube: by default b = 0 is the outer rim at
            // 0.5 + 0.1 = 0.6, b = pi the inner one at 0.4.
            const float a = s * 2 * kPi, b = t * 2 * kPi;
            const glm::vec3 out(std::sin(a), 0, std::cos(a));
            const glm::vec3 n = out * std::cos(b) + glm::vec3(0, std::sin(b), 0);
            return Vertex{out * majorRadius + n * minorRadius, n, {s, t}};
        });
    });
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    return std::make_shared<Mesh>([=](Verts& v, Idx& idx) {
        AddGrid(v, idx, subdivisions, subdivisions, [&](float s, float t) {
            return Vertex{{(s - 0.5f) * width, 0, (t - 0.5f) * depth}, {0, 1, 0}, {s, t}};
        });
    });
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    return std::make_shared<Mesh>([=](Verts& v, Idx& idx) {
        AddGrid(v, idx, 1, 1, [&](float s, float t) {
            // u runs along +x: with +x on the screen's right, the texture reads unmirrored
            return Vertex{{(s - 0.5f) * width, (t - 0.5f) * height, 0}, {0, 0, -1}, {s, t}};
        });
    });
}

}  // namespace engine
