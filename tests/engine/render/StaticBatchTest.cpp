#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlTestContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class StaticBatchTest : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    // A new app and scene, for each case of a table.
    void Fresh() {
        app.reset();
        app = std::make_unique<App>();
        root = CreateNode("Course");
        into = CreateNode("Batches");
    }
    std::unique_ptr<App> app;
    Node* root = nullptr;
    Node* into = nullptr;
    std::shared_ptr<Texture> tiles = Texture::Grid(16, 2, 0.1f, Color(1.0f), Color(0.5f));

    MeshRenderer* Part(const glm::vec3& at, const Material& m,
                       std::shared_ptr<Mesh> mesh = Mesh::Box({2.0f, 1.0f, 3.0f})) {
        Node* n = root->CreateChild("Part");
        n->SetLocalPosition(at);
        auto* r = n->AddComponent<MeshRenderer>(std::move(mesh), m);
        r->SetStatic(true);
        return r;
    }
    Material Tiled(const Color& c) {
        Material m = Material::Textured(tiles, c);
        m.textureScale = {3.0f, 0.5f};
        m.textureOffset = {0.25f, 0.1f};
        return m;
    }
    StaticBatch::Stats Build(float cell = StaticBatch::kCellSize) {
        return StaticBatch::Build({root}, *into, cell);
    }
    StaticBatch* Batch(std::size_t i = 0) const {
        return i < into->ChildCount() ? into->Child(i)->GetComponent<StaticBatch>() : nullptr;
    }
    static std::size_t VertexCount(const StaticBatch& b) {
        return b.Renderer()->GetMesh()->Vertices().size();
    }
};

// The merged mesh is its parts, each moved, turned and scaled into place, its tiling and
// (lit) colour carried by its vertices; its bounds are theirs together.
TEST_F(StaticBatchTest, AMergedMeshHoldsEachPartInPlace) {
    MeshRenderer* a = Part({1.0f, 2.0f, 3.0f}, Tiled(Color(1.0f, 0.5f, 0.25f, 1.0f)));
    a->GetNode().SetLocalEulerAngles({10.0f, 35.0f, -20.0f});
    a->GetNode().SetLocalScale({1.0f, 2.0f, 0.5f});
    MeshRenderer* b =
        Part({4.0f, 0.0f, 8.0f}, Tiled(Color(0.2f, 0.9f, 0.4f, 1.0f)), Mesh::Cylinder(0.7f, 1.5f));
    root->SetLocalPosition({0.0f, -1.0f, 2.0f});  // parts are placed in the world, root and all

    const StaticBatch::Stats stats = Build();
    EXPECT_EQ(stats.parts, 2);
    EXPECT_EQ(stats.batches, 1);
    const StaticBatch* batch = Batch();
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(a->Merged());
    EXPECT_TRUE(b->Merged());
    const Mesh& merged = *batch->Renderer()->GetMesh();
    const Material& look = batch->Renderer()->GetMaterial();
    EXPECT_EQ(look.mainTexture, tiles);
    EXPECT_EQ(look.textureScale, glm::vec2(1.0f));
    EXPECT_EQ(look.textureOffset, glm::vec2(0.0f));
    EXPECT_EQ(look.color, Color(1.0f));

    glm::vec3 lo(1e9f), hi(-1e9f);
    std::size_t v0 = 0, i0 = 0;
    for (const MeshRenderer* r : {a, b}) {
        const Mesh& part = *r->GetMesh();
        const glm::mat4 world = r->GetNode().LocalToWorld();
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(world));
        const Material& m = r->GetMaterial();
        ASSERT_LE(v0 + part.Vertices().size(), merged.Vertices().size());
        for (std::size_t k = 0; k < part.Vertices().size(); ++k) {
            const Vertex& src = part.Vertices()[k];
            const Vertex& got = merged.Vertices()[v0 + k];
            const glm::vec3 p(world * glm::vec4(src.position, 1.0f));
            ExpectNear(got.position, p);
            ExpectNear(got.normal, glm::normalize(normals * src.normal));
            EXPECT_NEAR(got.uv.x, src.uv.x * m.textureScale.x + m.textureOffset.x, 1e-5f);
            EXPECT_NEAR(got.uv.y, src.uv.y * m.textureScale.y + m.textureOffset.y, 1e-5f);
            ExpectNear(got.color, glm::vec3(m.color));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (std::size_t k = 0; k < part.Indices().size(); ++k)
            EXPECT_EQ(merged.Indices()[i0 + k], part.Indices()[k] + v0);
        v0 += part.Vertices().size();
        i0 += part.Indices().size();
    }
    EXPECT_EQ(merged.Vertices().size(), v0);
    EXPECT_EQ(merged.Indices().size(), i0);
    ExpectNear(merged.BoundsMin(), lo);
    ExpectNear(merged.BoundsMax(), hi);
}

// Only still, opaque, drawn renderers that say they are static are taken; each odd one out
// is left to draw on its own and adds nothing to the batch.
TEST_F(StaticBatchTest, OnlyStaticOpaqueDrawnRenderersAreTaken) {
    const struct {
        const char* what;
        std::function<void(MeshRenderer&)> spoil;
    } cases[] = {
        {"not marked static", [](MeshRenderer& r) { r.SetStatic(false); }},
        {"blended", [](MeshRenderer& r) { r.GetMaterial().renderMode = RenderMode::Transparent; }},
        {"faded", [](MeshRenderer& r) { r.SetAlpha(0.5f); }},
        {"on an inactive node", [](MeshRenderer& r) { r.GetNode().SetActive(false); }},
        {"switched off", [](MeshRenderer& r) { r.SetEnabled(false); }},
        {"without a mesh", [](MeshRenderer& r) { r.SetMesh(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MeshRenderer* a = Part({0.0f, 0.0f, 0.0f}, Tiled(Color(1.0f)));
        MeshRenderer* odd = Part({2.0f, 0.0f, 0.0f}, Tiled(Color(1.0f)));
        MeshRenderer* b = Part({4.0f, 0.0f, 0.0f}, Tiled(Color(1.0f)));
        c.spoil(*odd);
        EXPECT_FALSE(StaticBatch::Mergeable(*odd));
        EXPECT_EQ(Build().parts, 2);
        EXPECT_TRUE(a->Merged());
        EXPECT_TRUE(b->Merged());
        EXPECT_FALSE(odd->Merged());
        ASSERT_NE(Batch(), nullptr);
        EXPECT_EQ(VertexCount(*Batch()), 2 * a->GetMesh()->Vertices().size());
    }
}

// One batch per look and cell of the ground; a lit colour does not split a batch, an unlit
// one or another emission does, and a part alone is not worth merging.
TEST_F(StaticBatchTest, PartsAreGroupedByLookAndByCell) {
    Material unlit = Material::Colored(Color(0.3f, 0.3f, 0.9f, 1.0f));
    unlit.lit = false;
    Material otherUnlit = unlit;
    otherUnlit.color = Color(0.9f, 0.3f, 0.3f, 1.0f);
    Material glowing = Tiled(Color(1.0f));
    glowing.emission = Color(0.5f);
    for (float x : {0.0f, 3.0f})
        Part({x, 0.0f, 0.0f}, Tiled(Color(x / 4.0f, 1.0f, 1.0f, 1.0f)));  // one batch
    for (float x : {0.0f, 3.0f})
        Part({x, 0.0f, 5.0f}, unlit);      // another
    Part({6.0f, 0.0f, 5.0f}, otherUnlit);  // alone
    Part({6.0f, 0.0f, 0.0f}, glowing);     // alone
    for (float z : {100.0f, 103.0f})
        Part({0.0f, 0.0f, z}, Tiled(Color(1.0f)));  // the same look a cell further on
    const StaticBatch::Stats stats = Build(64.0f);
    EXPECT_EQ(stats.batches, 3);
    EXPECT_EQ(stats.parts, 6);
    EXPECT_EQ(VertexCount(*Batch(0)), 2 * Mesh::Box()->Vertices().size());
}

// A part that moves, changes its look or mesh, is switched off, hidden or destroyed leaves
// its batch before the next drawn frame and is drawn on its own; the batch keeps the rest.
TEST_F(StaticBatchTest, APartThatChangesLeavesItsBatch) {
    const struct {
        const char* what;
        std::function<void(MeshRenderer&)> change;
    } cases[] = {
        {"moved",
         [](MeshRenderer& r) {
             r.GetNode().SetLocalPosition({0.0f, 1.0f, 0.0f});
         }},
        {"its parent moved",
         [](MeshRenderer& r) { r.GetNode().Parent()->SetLocalScale(glm::vec3(2.0f)); }},
        {"recoloured", [](MeshRenderer& r) { r.GetMaterial().color.r = 0.5f; }},
        {"faded", [](MeshRenderer& r) { r.SetAlpha(0.5f); }},
        {"texture slid",
         [](MeshRenderer& r) {
             r.SetTextureOffset({0.5f, 0.0f});
         }},
        {"given another mesh", [](MeshRenderer& r) { r.SetMesh(Mesh::Sphere()); }},
        {"its mesh rebuilt",
         [](MeshRenderer& r) { r.GetMesh()->SetData(r.GetMesh()->Vertices(), {}); }},
        {"hidden", [](MeshRenderer& r) { r.GetNode().SetActive(false); }},
        {"switched off", [](MeshRenderer& r) { r.SetEnabled(false); }},
        {"destroyed", [](MeshRenderer& r) { SceneManager::Get().Destroy(&r.GetNode()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Node* holder = root->CreateChild("Holder");
        MeshRenderer* keep = Part({3.0f, 0.0f, 0.0f}, Tiled(Color(1.0f)));
        MeshRenderer* other = Part({0.0f, 0.0f, 0.0f}, Tiled(Color(1.0f)));
        other->GetNode().SetParent(holder, false);
        ASSERT_EQ(Build().parts, 2);
        StaticBatch* batch = Batch();
        ASSERT_NE(batch, nullptr);
        Ref<MeshRenderer> changed(other);
        StaticBatch::RefreshAll();  // nothing changed yet
        EXPECT_EQ(batch->PartCount(), 2);

        c.change(*other);
        app->Tick(app->FrameStep());  // deferred destruction happens
        StaticBatch::RefreshAll();
        EXPECT_EQ(batch->PartCount(), 1);
        EXPECT_EQ(batch->ReleasedCount(), 1);
        EXPECT_TRUE(keep->Merged());
        if (MeshRenderer* r = changed.Get()) {
            EXPECT_FALSE(r->Merged());
        }
        const Mesh& left = *batch->Renderer()->GetMesh();
        EXPECT_EQ(left.Vertices().size(), keep->GetMesh()->Vertices().size());
        EXPECT_EQ(left.Indices().size(), keep->GetMesh()->Indices().size());
        ExpectNear(left.BoundsMin(), glm::vec3(2.0f, -0.5f, -1.5f));
        ExpectNear(left.BoundsMax(), glm::vec3(4.0f, 0.5f, 1.5f));
    }
}

TEST_F(StaticBatchTest, ABatchGoneOrOffGivesItsPartsBack) {
    MeshRenderer* a = Part({0.0f, 0.0f, 0.0f}, Tiled(Color(1.0f)));
    MeshRenderer* b = Part({3.0f, 0.0f, 0.0f}, Tiled(Color(1.0f)));
    ASSERT_EQ(Build().batches, 1);
    Batch()->GetNode().SetActive(false);
    EXPECT_FALSE(a->Merged());
    EXPECT_FALSE(b->Merged());
    // Merged again elsewhere, then the batch destroyed outright.
    Node* again = CreateNode("Again");
    ASSERT_EQ(StaticBatch::Build({root}, *again).parts, 2);
    SceneManager::Get().DestroyImmediate(again);
    EXPECT_FALSE(a->Merged());
    EXPECT_FALSE(b->Merged());
    EXPECT_TRUE(StaticBatch::Mergeable(*a));
}

// Drawn merged, a set of lit, tiled, coloured and turned boxes looks as it did drawn one by
// one, in a fraction of the draws.
TEST(StaticBatchDrawing, MergedPartsLookAsTheyDidAlone) {
    constexpr int kW = 180, kH = 320;
    std::string reason;
    auto window = testing::OpenGlOrSkipReason(kW, kH, reason);
    if (!window)
        GTEST_SKIP() << "no GL context: " << reason;
    App app;
    app.GetSystem<InputSystem>()->SetScreenSize(kW, kH);
    auto renderer = std::make_unique<GlRenderer>();
    RenderSettings::Get().fogStart = 5.0f;
    RenderSettings::Get().fogEnd = 40.0f;
    Node* cam = CreateNode("Camera");
    cam->SetLocalPosition({7.0f, 4.0f, -12.0f});  // the boxes share a cell of the ground
    cam->SetLocalEulerAngles({15.0f, 0.0f, 0.0f});
    cam->AddComponent<Camera>();
    Node* sun = CreateNode("Sun");
    sun->SetLocalEulerAngles({40.0f, 30.0f, 0.0f});
    sun->AddComponent<DirectionalLight>();
    Node* course = CreateNode("Course");
    auto facade =
        Texture::Windows(64, 128, 4, 8, Color(0.5f, 0.6f, 0.7f, 1.0f),
                         Color(1.0f, 0.9f, 0.6f, 1.0f), Color(0.1f, 0.2f, 0.3f, 1.0f), 0.3f, 7);
    int made = 0;
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 2; ++k) {
            Node* n = course->CreateChild("Box");
            n->SetLocalPosition({1.0f + 2.4f * static_cast<float>(i), -1.0f + k * 2.5f,
                                 static_cast<float>(i % 3) * 4.0f});
            n->SetLocalEulerAngles({0.0f, 20.0f * static_cast<float>(i), 0.0f});
            n->SetLocalScale({1.0f, 1.0f + 0.3f * static_cast<float>(k), 1.0f});
            Material m =
                Material::Textured(facade, Color(0.6f + 0.07f * i, 0.8f, 1.0f - 0.1f * k, 1.0f));
            m.textureScale = {1.0f + static_cast<float>(i % 2), 2.0f};
            if (k == 1) {
                m.emission = Color(0.4f);
                m.emissionFromTexture = true;
            }
            auto* r = n->AddComponent<MeshRenderer>(Mesh::Box({1.8f, 2.0f, 1.8f}), m);
            r->SetStatic(true);
            ++made;
        }
    auto draw = [&] {
        renderer->RenderFrame(kW, kH);
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->ReadPixels(px, w, h));
        return px;
    };
    const std::vector<std::uint8_t> alone = draw();
    const int drawsAlone = renderer->DrawCalls();
    Node* into = CreateNode("Batches");
    EXPECT_EQ(StaticBatch::Build({course}, *into).parts, made);
    const std::vector<std::uint8_t> merged = draw();
    EXPECT_GT(drawsAlone, made / 2);
    EXPECT_EQ(renderer->DrawCalls(), 3);  // plain and glowing boxes, and the sky
    ASSERT_EQ(alone.size(), merged.size());
    int differing = 0, worst = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) {
        const int d = std::abs(int(alone[i]) - int(merged[i]));
        worst = std::max(worst, d);
        differing += d > 0;
    }
    // Rounding of the baked vertices may move an edge pixel; nothing more.
    EXPECT_LT(differing, static_cast<int>(alone.size() / 200)) << "worst " << worst;
    std::size_t lit = 0;
    for (std::size_t i = 0; i < alone.size(); i += 4)
        lit += alone[i] != alone[0] || alone[i + 1] != alone[1];
    EXPECT_GT(lit, alone.size() / 40);  // the boxes are in the picture at all
}

}  // namespace
}  // namespace engine
