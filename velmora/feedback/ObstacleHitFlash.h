#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

namespace engine {
class MeshRenderer;
}

namespace velmora {

class ObstacleCollisionDetectorBase;
class UnitController;

// What a racer ran into, for the flash and the words that name it.
enum class HitKind { Wall, Billboard, Boxes, Vent };

// Makes a hit obstacle show itself: its surfaces pulse red a few times and settle back.
// Presentation only: it touches colours, nothing a racer or the physics reads.
class ObstacleHitFlash : public engine::Component {
  public:
    // Configured.
    HitKind kind = HitKind::Wall;
    ObstacleCollisionDetectorBase* detector = nullptr;  // breakable obstacles only

    static constexpr float kSeconds = 1.5f;
    static constexpr int kPulses = 3;
    static constexpr float kTint = 0.65f;  // share of red at a pulse's peak

    // The word popped over the obstacle when it is hit.
    static const char* LabelFor(HitKind kind);
    // The pulse's strength (0 … 1) this far into a flash; 0 before and after it.
    static float PulseAt(float seconds);

    void Flash();
    bool IsFlashing() const { return age >= 0.0f; }
    int Flashes() const { return flashes; }
    // Whether this is a breakable obstacle the given racer broke.
    bool BrokenBy(const UnitController* unit) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Surface {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Color color;
        engine::Color emission;
    };
    void Apply(float strength);

    std::vector<Surface> surfaces;
    float age = -1.0f;
    int flashes = 0;
};

}  // namespace velmora
