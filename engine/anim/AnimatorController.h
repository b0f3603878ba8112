#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AnimationClip;
class Rig;

// A state machine as authored in a controller asset: parameters, states (a clip, or a
// blend of clips by a float) and transitions with conditions. Immutable once loaded and
// shared by every animator that uses it.
//
// Asset layout:
//   "parameters":  [{"name", "type": "trigger"|"bool"|"int"|"float", "default"}]
//   "defaultState": state name (the first state when left out)
//   "states": [{"name", "clip" | "blend": {"parameter", "motions": [{"threshold", "clip"}]},
//               "speed" (1), "speedParameter" (a float that multiplies the speed)}]
//   "transitions": [{"from": state | [states] | "Any State", "to",
//                    "conditions": [{"parameter", "mode", "threshold"}],
//                    "exitTime" (normalised; the transition waits for it), "duration" (s),
//                    "canTransitionToSelf" (Any State only, false)}]
//   Condition modes: "if" / "ifNot" (bool; "if" also for a trigger), "greater" / "less"
//   (float or int), "equals" / "notEqual" (int).
class AnimatorController {
  public:
    enum class ParameterType { Trigger, Bool, Int, Float };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        int hash = 0;
        ParameterType type = ParameterType::Float;
        float defaultValue = 0.0f;  // bools and triggers as 0 / 1, ints as whole numbers
    };
    struct Motion {
        const AnimationClip* clip = nullptr;
        float threshold = 0.0f;
    };
    struct State {
        std::string name;
        std::vector<Motion> motions;  // one for a clip, two or more for a blend
        int blendParameter = -1;      // index into parameters, for a blend
        float speed = 1.0f;
        int speedParameter = -1;
    };
    struct Condition {
        int parameter = 0;  // index into parameters
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int from = kAnyState;  // state index
        int to = 0;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
        float duration = 0.0f;
        bool canTransitionToSelf = false;
    };
    static constexpr int kAnyState = -1;

    // Loads and caches assets/Resources/<resourcePath>.json; a bad asset throws DataError
    // naming the file and the field.
    static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath);
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json,
                                                              const std::string& file);

    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<State>& States() const { return states_; }
    // Any State transitions first, then by source state, each in asset order.
    const std::vector<Transition>& Transitions() const { return transitions_; }
    int DefaultState() const { return defaultState_; }
    // The parts its clips pose; null when none of them poses any.
    const Rig* PartRig() const { return rig_; }

    int FindParameter(int hash) const;
    int FindState(const std::string& name) const;

  private:
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
    const Rig* rig_ = nullptr;  // owned by the registered clips, which outlive it
};

}  // namespace engine
