#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Pose.h"
#include "engine/anim/Rig.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AnimatorSystem;
class Node;

// Runs a controller's state machine and poses the part nodes below its node that its
// clips' rig names (see Rig.h). Parameters are addressed by the hash of their name; computing the
// hash once and keeping it spares the per-frame string work. The animator system advances every
// enabled animator on game time after the routines, so a frame's parameter writes show in that same
// frame's pose.
//
// Transition rules: Any State transitions are checked before those of the current state,
// each in asset order; the first whose conditions all hold (and whose exit time has been
// reached) fires and uses up the triggers it tested. While a cross-fade runs no other
// transition starts; triggers set meanwhile wait for it to end.
class Animator : public Component {
  public:
    ~Animator() override;
    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    void SetTrigger(int id);
    void ResetTrigger(int id);
    void SetBool(int id, bool value);
    void SetInteger(int id, int value);
    void SetFloat(int id, float value);
    bool GetBool(int id) const;
    int GetInteger(int id) const;
    float GetFloat(int id) const;
    // True while a trigger is set and not yet used up.
    bool GetTrigger(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // The state playing (the source while a cross-fade runs).
    const std::string& CurrentStateName() const;
    bool IsInTransition() const { return next_ >= 0; }
    // The state being faded to; empty when no transition runs.
    const std::string& NextStateName() const;
    float NormalizedTime() const;  // of the current state; grows past 1 as a loop repeats

    // Jumps straight into a state, from its start.
    void Play(const std::string& stateName);
    // Puts the parts back at rest and finds them again (after the model was rebuilt).
    void Rebind();
    // Advances by dt seconds of game time and poses the parts (in a run that presents
    // nothing, the parts and CurrentPose stay as they were).
    void Advance(float dt);
    const Pose& CurrentPose() const { return pose_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    int Index(int id, AnimatorController::ParameterType type, const char* what) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void Fire(const AnimatorController::Transition& t);
    float StateSpeed(int state) const;
    float StateLength(int state) const;
    Pose SampleState(int state, float time) const;
    void Bind();
    void ApplyPose();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;
    float speed_ = 1.0f;
    int current_ = -1;
    float currentTime_ = 0.0f;
    int next_ = -1;
    float nextTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    Pose pose_;

    struct Bound {
        Ref<Node> node;
        bool found = false;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    std::array<Bound, Pose::kMaxParts> parts_{};
    const Rig* rig_ = nullptr;  // the rig parts_ was bound for
    std::size_t partCount_ = 0;
    bool bound_ = false;
    float unit_ = 1.0f;
    AnimatorSystem* system_ = nullptr;
    mutable std::vector<int> warned_;
};

}  // namespace engine
