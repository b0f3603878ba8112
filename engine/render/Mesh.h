#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// Triangle mesh in CPU memory; the renderer uploads it on first use. Front faces wind
// counter-clockwise around their outward normal (right-handed), and every procedural
// mesh is centred on its origin. Shared between renderers through shared_ptr.
class Mesh {
  public:
    Mesh();
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    void SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    std::uint64_t Id() const { return id_; }
    std::uint64_t Revision() const { return revision_; }  // grows on SetData
    glm::vec3 BoundsMin() const { return boundsMin_; }
    glm::vec3 BoundsMax() const { return boundsMax_; }

    // Procedural shapes. Sizes are full extents unless named radius.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along y; height is the full height including both caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = 20, int capRings = 6);
    // Along y; a top radius of 0 makes a cone.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                          int segments = 24, float topRadius = -1.0f);
    // A ring lying in the xz plane around the y axis.
    static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.1f,
                                       int majorSegments = 32, int minorSegments = 12);
    // In the xz plane, facing +y; uv 0..1 across it.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f,
                                       int subdivisions = 1);
    // In the xy plane, facing -z (towards a camera looking down +z).
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);

  private:
    void ComputeBounds();

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    std::uint64_t id_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
