#include "engine/render/Mesh.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace engine {
namespace {

struct Shape {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 size;  // expected bounds extent
};

class ProceduralMeshTest : public ::testing::TestWithParam<Shape> {};

// Culling and lighting both rely on every triangle winding counter-clockwise around the
// normals of its corners (seen from outside).
TEST_P(ProceduralMeshTest, TrianglesWindAroundTheirOutwardNormals) {
    const auto mesh = GetParam().make();
    const auto& v = mesh->Vertices();
    const auto& idx = mesh->Indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    ASSERT_FALSE(idx.empty());
    int checked = 0;
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f)
            continue;  // degenerate at a pole
        const glm::vec3 n = a.normal + b.normal + c.normal;
        ASSERT_GT(glm::dot(face, n), 0.0f) << GetParam().name << " triangle " << i / 3;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_P(ProceduralMeshTest, IsCentredWithTheRequestedExtent) {
    const auto mesh = GetParam().make();
    const glm::vec3 ext = mesh->BoundsMax() - mesh->BoundsMin();
    const glm::vec3 mid = (mesh->BoundsMax() + mesh->BoundsMin()) * 0.5f;
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(ext[k], GetParam().size[k], 1e-3f) << GetParam().name << " axis " << k;
        EXPECT_NEAR(mid[k], 0.0f, 1e-3f) << GetParam().name << " axis " << k;
    }
    for (const Vertex& x : mesh->Vertices())
        EXPECT_NEAR(glm::length(x.normal), 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ProceduralMeshTest,
    ::testing::Values(
        Shape{"Box",
              [] {
                  return Mesh::Box({2, 1, 4});
              },
              {2, 1, 4}},
        Shape{"Sphere", [] { return Mesh::Sphere(0.5f, 24, 16); }, {1, 1, 1}},
        Shape{"Capsule", [] { return Mesh::Capsule(0.5f, 3.0f); }, {1, 3, 1}},
        Shape{"Cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 32); }, {1, 2, 1}},
        Shape{"Cone", [] { return Mesh::Cylinder(0.5f, 2.0f, 32, 0.0f); }, {1, 2, 1}},
        Shape{"Torus", [] { return Mesh::Torus(1.0f, 0.25f, 32, 16); }, {2.5f, 0.5f, 2.5f}},
        Shape{"Plane", [] { return Mesh::Plane(10, 6, 4); }, {10, 0, 6}},
        Shape{"Quad", [] { return Mesh::Quad(2, 1); }, {2, 1, 0}}),
    [](const auto& info) { return info.param.name; });

// Headless runs never read a mesh, so shapes are built on first read; the renderer keys
// its uploads on the revision, which must read as set once data is there.
TEST_P(ProceduralMeshTest, IsBuiltOnFirstReadAndThenCountsAsSetOnce) {
    const auto mesh = GetParam().make();
    EXPECT_FALSE(mesh->Realized());
    EXPECT_EQ(mesh->Revision(), 1u);
    EXPECT_TRUE(mesh->Realized());
    EXPECT_FALSE(mesh->Vertices().empty());
    mesh->SetData({}, {});
    EXPECT_EQ(mesh->Revision(), 2u);
    EXPECT_TRUE(mesh->Vertices().empty());

    // Data set by hand before the first read replaces the shape.
    const auto replaced = GetParam().make();
    replaced->SetData({Vertex{}}, {0, 0, 0});
    EXPECT_EQ(replaced->Vertices().size(), 1u);
    EXPECT_EQ(replaced->Revision(), 1u);
}

TEST(MeshTest, QuadFacesACameraLookingDownPlusZAndPlaneFacesUp) {
    const auto quad = Mesh::Quad(), plane = Mesh::Plane();
    for (const Vertex& v : quad->Vertices())
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
    for (const Vertex& v : plane->Vertices())
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace engine
