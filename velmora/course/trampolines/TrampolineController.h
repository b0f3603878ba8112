#pragma once

#include <glm/vec3.hpp>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "velmora/course/trampolines/IDrawTrajectoryData.h"
#include "velmora/interfaces/ITrampolineData.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine
namespace corvane {
class TriggerEnterListener;
}

namespace velmora {

class BasketballHoopController;
class TrampolineVfxController;

// What a trampoline is built with: the trigger volume whose "Unit" visitors squash the
// model. A finish trampoline also needs its landing target, its hoop and the hoop's
// controller; a simple one has none.
struct TrampolineRefs {
    engine::Required<corvane::TriggerEnterListener*> triggerEnterListener;
    engine::Node* targetLanding = nullptr;
    engine::Node* hoopPosition = nullptr;
    engine::Node* hoopTransform = nullptr;
    BasketballHoopController* basketballHoopController = nullptr;
};

// One trampoline of the course: a simple one gives an ordinary jump with its own force
// and uplift; a finish one throws racers on an arc that always ends on its landing target.
class TrampolineController : public engine::Component,
                             public ITrampolineData,
                             public IDrawTrajectoryData,
                             public TrampolineRefs {
  public:
    using Refs = TrampolineRefs;
    explicit TrampolineController(Refs refs) : Refs(std::move(refs)) {}

    float trajectoryHeight = 5.0f;
    float pointsHeight = 1.8f;
    float upliftModifier = 1.0f;
    float jumpForceMultiply = 1.0f;
    velmora::TrampolineType trampolineType = velmora::TrampolineType::Simple;
    int bonusType = 0;

    float CurrentHoopHeight() const { return currentHoopHeight; }
    void SetCurrentHoopHeight(float h) { currentHoopHeight = h; }

    // ITrampolineData
    float UpliftModifier() const override { return upliftModifier; }
    float JumpForceMultiply() const override { return jumpForceMultiply; }
    int BonusType() const override { return bonusType; }
    glm::vec3 GetJumpDirection(const glm::vec3& unitPosition) const override;
    glm::vec3 HoopPosition() const override;
    velmora::TrampolineType TrampolineType() const override { return trampolineType; }
    // IDrawTrajectoryData
    float TrajectoryHeight() const override { return trajectoryHeight; }
    float PointsHeight() const override { return pointsHeight; }
    engine::Node* TargetLanding() const override { return targetLanding; }

    const glm::vec3& EndPosition() const { return endPosition; }

    void SetHoopTrajectory();
    void SetWinMultiplier(int value);
    void ActivateWinMultiplier();
    void HitTrampoline();

    void Awake() override { InitData(); }

  private:
    void InitData();
    void OnUnitEnter(engine::Collider& other);

    float currentHoopHeight = 0.0f;
    TrampolineVfxController* vfxController = nullptr;
    glm::vec3 endPosition{0.0f};
};

}  // namespace velmora
