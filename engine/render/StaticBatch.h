#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Registry.h"

namespace engine {

class MeshRenderer;
class Node;

// Many static renderers drawn as one. The opaque renderers marked static below some roots
// are grouped by look (their material but for its texture tiling and, when lit, its colour,
// which the merged vertices carry) and by a square cell of the ground, and each group
// becomes one mesh of its parts in place: a course of hundreds of boxes costs tens of draws,
// and each cell is still culled on its own. A part that moves, changes its material or mesh,
// or is turned off or destroyed after all leaves its batch before the next frame is drawn
// and is drawn on its own again, so merging never changes what is seen.
class StaticBatch : public Component {
  public:
    struct Stats {
        int parts = 0;    // renderers merged
        int batches = 0;  // meshes they became
    };
    static constexpr float kCellSize = 64.0f;

    // Merges below roots into new children of `into`, each with its MeshRenderer and batch.
    static Stats Build(const std::vector<Node*>& roots, Node& into, float cellSize = kCellSize);
    // Whether Build would take r: marked static, active, not merged yet, with a mesh, and
    // opaque (a faded or blended renderer is sorted and drawn on its own).
    static bool Mergeable(const MeshRenderer& r);
    // Whether two materials can share a batch.
    static bool SameLook(const Material& a, const Material& b);
    // The vertex as a part at `world` with material m adds it to a batch: in place, its
    // texture tiling applied and, lit, its colour carried.
    static Vertex Bake(const Vertex& v, const glm::mat4& world, const Material& m);
    // Gives back every part that changed since it was merged and remakes the meshes that
    // lost parts; the renderer calls it before it draws.
    static void RefreshAll();

    int PartCount() const { return static_cast<int>(parts_.size()); }
    int ReleasedCount() const { return released_; }  // parts given back since Build
    std::vector<MeshRenderer*> Parts() const;
    MeshRenderer* Renderer() const { return renderer_; }

    StaticBatch() = default;
    ~StaticBatch() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class MeshRenderer;
    struct Part {
        MeshRenderer* renderer = nullptr;
        std::uint64_t transformRevision = 0;
        Material material;
        std::shared_ptr<Mesh> mesh;
        std::uint64_t meshRevision = 0;
        std::uint32_t firstVertex = 0, vertexCount = 0;
        std::uint32_t firstIndex = 0, indexCount = 0;
    };
    bool Changed(const Part& p) const;
    void Release(MeshRenderer& r);  // r is drawn on its own from now on
    void ReleaseAll();
    void Remake();  // the mesh of the parts still here

    Registry<StaticBatch>::Room registryRoom_;
    MeshRenderer* renderer_ = nullptr;
    std::vector<Part> parts_;
    bool dirty_ = false;
    int released_ = 0;
};

// Merges the static renderers below its roots when the scene starts: after every Awake,
// so whatever places or scales objects as it wakes has done so. Its batches go under its
// own node.
class StaticBatching : public Component {
  public:
    std::vector<Ref<Node>> roots;
    float cellSize = StaticBatch::kCellSize;
    StaticBatch::Stats stats;  // what Start merged

    void Start() override;
};

}  // namespace engine
