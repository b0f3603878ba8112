#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Above this a material reads as opaque to the renderer (below it, it blends).
constexpr float kOpaqueAlpha = 0.999f;

// The look a batch draws with: tiling baked into the vertices and, lit, the colour too.
Material BatchMaterial(const Material& look) {
    Material m = look;
    m.textureScale = glm::vec2(1.0f);
    m.textureOffset = glm::vec2(0.0f);
    if (m.lit)
        m.color = Color(1.0f, 1.0f, 1.0f, look.color.a);
    return m;
}

}  // namespace

bool StaticBatch::Mergeable(const MeshRenderer& r) {
    const Material& m = r.GetMaterial();
    return r.Static() && !r.Merged() && r.IsActiveAndEnabled() && r.GetMesh() &&
           m.renderMode == RenderMode::Opaque && m.color.a >= kOpaqueAlpha;
}

bool StaticBatch::SameLook(const Material& a, const Material& b) {
    // Tiling is baked into each part's vertices; so is a lit part's colour, through the
    // light it scales. An unlit colour is the batch's.
    if (a.mainTexture != b.mainTexture || a.renderMode != b.renderMode || a.lit != b.lit ||
        a.fog != b.fog || a.doubleSided != b.doubleSided || a.emission != b.emission ||
        a.emissionFromTexture != b.emissionFromTexture || a.color.a != b.color.a)
        return false;
    return a.lit || a.color == b.color;
}

Vertex StaticBatch::Bake(const Vertex& v, const glm::mat4& world, const Material& m) {
    Vertex out = v;
    out.position = glm::vec3(world * glm::vec4(v.position, 1.0f));
    const glm::vec3 n = glm::inverseTranspose(glm::mat3(world)) * v.normal;
    const float length = glm::length(n);
    if (length > 1e-12f)
        out.normal = n / length;
    out.uv = v.uv * m.textureScale + m.textureOffset;
    if (m.lit)
        out.color = v.color * glm::vec3(m.color);
    return out;
}

StaticBatch::Stats StaticBatch::Build(const std::vector<Node*>& roots, Node& into, float cellSize) {
    struct Group {
        Material look;
        int cellX = 0, cellZ = 0;
        std::vector<MeshRenderer*> parts;
    };
    std::vector<Group> groups;
    std::vector<MeshRenderer*> found;
    const float cell = std::max(cellSize, 1e-3f);
    for (Node* root : roots) {
        if (!root)
            continue;
        root->GetComponentsInChildren(found);
        for (MeshRenderer* r : found) {
            if (!Mergeable(*r))
                continue;
            const glm::vec3 c = r->WorldBoundsCenter();
            const int cx = static_cast<int>(std::floor(c.x / cell));
            const int cz = static_cast<int>(std::floor(c.z / cell));
            auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
                return g.cellX == cx && g.cellZ == cz && SameLook(g.look, r->GetMaterial());
            });
            if (it == groups.end()) {
                groups.push_back({r->GetMaterial(), cx, cz, {}});
                it = std::prev(groups.end());
            }
            it->parts.push_back(r);
        }
    }

    Stats stats;
    const glm::mat4 toLocal = into.WorldToLocal();
    for (Group& g : groups) {
        if (g.parts.size() < 2)  // nothing to save
            continue;
        Node* n = into.CreateChild("Static Batch " + std::to_string(stats.batches));
        auto* batch = n->AddComponent<StaticBatch>();
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        for (MeshRenderer* r : g.parts) {
            const Mesh& mesh = *r->GetMesh();
            const glm::mat4 world = toLocal * r->GetNode().LocalToWorld();
            Part p;
            p.renderer = r;
            p.transformRevision = r->GetNode().TransformRevision();
            p.material = r->GetMaterial();
            p.mesh = r->GetMesh();
            p.meshRevision = mesh.Revision();
            p.firstVertex = static_cast<std::uint32_t>(vertices.size());
            p.vertexCount = static_cast<std::uint32_t>(mesh.Vertices().size());
            p.firstIndex = static_cast<std::uint32_t>(indices.size());
            p.indexCount = static_cast<std::uint32_t>(mesh.Indices().size());
            for (const Vertex& v : mesh.Vertices())
                vertices.push_back(Bake(v, world, p.material));
            for (std::uint32_t i : mesh.Indices())
                indices.push_back(p.firstVertex + i);
            batch->parts_.push_back(std::move(p));
            r->batch_ = batch;
        }
        batch->renderer_ = n->AddComponent<MeshRenderer>(
            std::make_shared<Mesh>(std::move(vertices), std::move(indices)), BatchMaterial(g.look));
        stats.parts += static_cast<int>(g.parts.size());
        ++stats.batches;
    }
    return stats;
}

std::vector<MeshRenderer*> StaticBatch::Parts() const {
    std::vector<MeshRenderer*> out;
    out.reserve(parts_.size());
    for (const Part& p : parts_)
        out.push_back(p.renderer);
    return out;
}

bool StaticBatch::Changed(const Part& p) const {
    const MeshRenderer& r = *p.renderer;
    return !r.IsActiveAndEnabled() || r.GetNode().TransformRevision() != p.transformRevision ||
           r.GetMesh() != p.mesh || p.mesh->Revision() != p.meshRevision ||
           !(r.GetMaterial() == p.material);
}

void StaticBatch::Release(MeshRenderer& r) {
    const auto it =
        std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return p.renderer == &r; });
    if (it == parts_.end())
        return;
    r.batch_ = nullptr;
    parts_.erase(it);
    dirty_ = true;
    ++released_;
}

void StaticBatch::ReleaseAll() {
    for (Part& p : parts_)
        p.renderer->batch_ = nullptr;
    released_ += static_cast<int>(parts_.size());
    parts_.clear();
    dirty_ = true;
}

void StaticBatch::Remake() {
    dirty_ = false;
    if (!renderer_)
        return;
    const std::shared_ptr<Mesh>& mesh = renderer_->GetMesh();
    const std::vector<Vertex>& oldVertices = mesh->Vertices();
    const std::vector<std::uint32_t>& oldIndices = mesh->Indices();
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (Part& p : parts_) {
        const auto firstVertex = static_cast<std::uint32_t>(vertices.size());
        const auto firstIndex = static_cast<std::uint32_t>(indices.size());
        vertices.insert(vertices.end(), oldVertices.begin() + p.firstVertex,
                        oldVertices.begin() + p.firstVertex + p.vertexCount);
        for (std::uint32_t k = 0; k < p.indexCount; ++k)
            indices.push_back(oldIndices[p.firstIndex + k] - p.firstVertex + firstVertex);
        p.firstVertex = firstVertex;
        p.firstIndex = firstIndex;
    }
    mesh->SetData(std::move(vertices), std::move(indices));
    if (parts_.empty())
        renderer_->SetEnabled(false);
}

void StaticBatch::RefreshAll() {
    for (StaticBatch* batch : Registry<StaticBatch>::Items()) {
        for (std::size_t i = 0; i < batch->parts_.size();) {
            if (batch->Changed(batch->parts_[i]))
                batch->Release(*batch->parts_[i].renderer);
            else
                ++i;
        }
        if (batch->dirty_)
            batch->Remake();
    }
}

void StaticBatch::OnEnable() {
    Registry<StaticBatch>::Add(this);
}

void StaticBatch::OnDisable() {
    Registry<StaticBatch>::Remove(this);
    // Whatever it drew is drawn on its own again.
    ReleaseAll();
}

StaticBatch::~StaticBatch() {
    for (Part& p : parts_)
        p.renderer->batch_ = nullptr;
}

void StaticBatching::Start() {
    std::vector<Node*> nodes;
    for (const Ref<Node>& r : roots)
        if (Node* n = r.Get())
            nodes.push_back(n);
    stats = StaticBatch::Build(nodes, GetNode(), cellSize);
}

}  // namespace engine
