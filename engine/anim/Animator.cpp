/*
 * Runs a controller's state machine and writes its poses to the part nodes. SetController fills
 * values_ and picks the starting state; each Advance then moves the clocks, ends a cross-fade or
 * looks for a transition, and samples and applies the pose. Parameters of all types sit as floats
 * in values_, in the controller's order, so its indexes fit directly. Poses are laid over the rest
 * transforms that Bind records.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;
const std::string kNoState;

const char* TypeName(Type t) {
    switch (t) {
        case Type::Trigger:
            return "trigger";
        case Type::Bool:
            return "bool";
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
    }
    return "?";
}

// The two motions around value and the weight of the second.
struct BlendPick {
    std::size_t a = 0, b = 0;
    float w = 0.0f;
};
// With thresholds 0, 2 and 6, a value of 3 stops at i = 2 and gives motions 1 and 2 with weight (3
// - 2) / (6 - 2) = 0.25. Values at or past either end use that end's motion alone, which also
// keeps the loop inside the list.
BlendPick Pick(const AnimatorController::State& s, float value) {
    const auto& m = s.motions;
    if (m.size() < 2 || value <= m.front().threshold)
        return {0, 0, 0.0f};
    if (value >= m.back().threshold)
        return {m.size() - 1, m.size() - 1, 0.0f};
    std::size_t i = 1;
    while (m[i].threshold < value)
        ++i;
    const float span = m[i].threshold - m[i - 1].threshold;
    return {i - 1, i, (value - m[i - 1].threshold) / span};
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits.
    std::uint32_t h = 2166136261u;
    // Unsigned bytes keep characters above 127 from being sign-extended into the upper bits. A
    // hash may be negative: "a" gives 0xE40C292C, below zero as an int.
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::~Animator() {
    if (system_)
        system_->Unregister(this);
}

void Animator::OnEnable() {
    system_ = AnimatorSystem::Current();
    if (system_)
        system_->Register(this);
}

void Animator::OnDisable() {
    if (system_)
        system_->Unregister(this);
}

void Animator::OnDestroy() {
    if (system_)
        system_->Unregister(this);
    system_ = nullptr;
}

// Starts over from the controller's default values and state. Part bindings are left alone, as
// Advance compares rigs and rebinds if needed. A null controller leaves current_ at -1, which
// makes Advance return early.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    warned_.clear();
    next_ = -1;
    currentTime_ = 0.0f;
    current_ = -1;
    if (!controller_)
        return;
    for (const auto& p : controller_->Parameters())
        values_.push_back(p.defaultValue);
    current_ = controller_->DefaultState();
}

// Turns a hash into an index into values_, or -1 for no controller, an unknown id or another type;
// setters then do nothing and getters return zero or false. Each id is logged once per controller,
// so a call made every frame cannot flood the log.
int Animator::Index(int id, Type type, const char* what) const {
    const int i = controller_ ? controller_->FindParameter(id) : -1;
    const bool ok = i >= 0 && controller_->Parameters()[i].type == type;
    if (!ok && std::find(warned_.begin(), warned_.end(), id) == warned_.end()) {
        warned_.push_back(id);
        const std::string name = NodePtr() ? GetNode().Name() : std::string("?");
        if (i < 0)
            Log::Warn("Animator on \"{}\": {} of a parameter it does not have (hash {})", name,
                      what, id);
        else
            Log::Warn("Animator on \"{}\": {} of \"{}\", which is a {}", name, what,
                      controller_->Parameters()[i].name,
                      TypeName(controller_->Parameters()[i].type));
    }
    return ok ? i : -1;
}

void Animator::SetTrigger(int id) {
    if (int i = Index(id, Type::Trigger, "set trigger"); i >= 0)
        values_[i] = 1.0f;
}
void Animator::ResetTrigger(int id) {
    if (int i = Index(id, Type::Trigger, "reset trigger"); i >= 0)
        values_[i] = 0.0f;
}
void Animator::SetBool(int id, bool value) {
    if (int i = Index(id, Type::Bool, "set bool"); i >= 0)
        values_[i] = value ? 1.0f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (int i = Index(id, Type::Int, "set int"); i >= 0)
        values_[i] = static_cast<float>(value);
}
void Animator::SetFloat(int id, float value) {
    // A NaN would slip past both range checks in Pick and become the blend weight, and an infinite
    // speed would spoil the state's clock. The old value stays.
    if (!std::isfinite(value))
        return;
    if (int i = Index(id, Type::Float, "set float"); i >= 0)
        values_[i] = value;
}
bool Animator::GetBool(int id) const {
    const int i = Index(id, Type::Bool, "get bool");
    return i >= 0 && values_[i] != 0.0f;
}
bool Animator::GetTrigger(int id) const {
    const int i = Index(id, Type::Trigger, "get trigger");
    return i >= 0 && values_[i] != 0.0f;
}
int Animator::GetInteger(int id) const {
    const int i = Index(id, Type::Int, "get int");
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
float Animator::GetFloat(int id) const {
    const int i = Index(id, Type::Float, "get float");
    return i >= 0 ? values_[i] : 0.0f;
}

const std::string& Animator::CurrentStateName() const {
    return controller_ && current_ >= 0 ? controller_->States()[current_].name : kNoState;
}

const std::string& Animator::NextStateName() const {
    return controller_ && next_ >= 0 ? controller_->States()[next_].name : kNoState;
}

float Animator::NormalizedTime() const {
    if (current_ < 0)
        return 0.0f;
    return currentTime_ / StateLength(current_);
}

void Animator::Play(const std::string& stateName) {
    if (!controller_)
        return;
    const int s = controller_->FindState(stateName);
    if (s < 0) {
        Log::Warn("Animator: no state \"{}\" to play", stateName);
        return;
    }
    current_ = s;
    currentTime_ = 0.0f;
    next_ = -1;
}

float Animator::StateSpeed(int state) const {
    const auto& s = controller_->States()[state];
    return s.speed * (s.speedParameter >= 0 ? values_[s.speedParameter] : 1.0f);
}

float Animator::StateLength(int state) const {
    const auto& s = controller_->States()[state];
    if (s.blendParameter < 0)
        return s.motions.front().clip->Length();
    // The length follows the weight: clips of 1.0 s and 0.6 s at weight 0.5 last 0.8 s. The floor
    // keeps a blend's phase from dividing by zero.
    const BlendPick p = Pick(s, values_[s.blendParameter]);
    return std::max(
        1e-3f, s.motions[p.a].clip->Length() * (1.0f - p.w) + s.motions[p.b].clip->Length() * p.w);
}

Pose Animator::SampleState(int state, float time) const {
    const auto& s = controller_->States()[state];
    if (s.blendParameter < 0)
        return s.motions.front().clip->Sample(time);
    // Every motion of a blend runs at the same phase, so a walk and a run stay in step.
    const float phase = time / StateLength(state);
    // With those clips at time 1.2, the phase is 1.5 and they are sampled at 1.5 s and 0.9 s, both
    // halfway through a second pass.
    const BlendPick p = Pick(s, values_[s.blendParameter]);
    const Pose a = s.motions[p.a].clip->Sample(phase * s.motions[p.a].clip->Length());
    if (p.w <= 0.0f)
        return a;
    const Pose b = s.motions[p.b].clip->Sample(phase * s.motions[p.b].clip->Length());
    return Pose::Blend(a, b, p.w, partCount_);
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        const float v = values_[c.parameter];
        bool holds = false;
        switch (c.mode) {
            case Mode::If:
                holds = v != 0.0f;
                break;
            case Mode::IfNot:
                holds = v == 0.0f;
                break;
            case Mode::Greater:
                holds = v > c.threshold;
                break;
            case Mode::Less:
                holds = v < c.threshold;
                break;
            case Mode::Equals:
                // Integers are stored as floats, so both sides are rounded first; a threshold of
                // 2.4 counts as 2.
                holds = std::lround(v) == std::lround(c.threshold);
                break;
            case Mode::NotEqual:
                holds = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!holds)
            return false;
    }
    return true;
}

void Animator::Fire(const AnimatorController::Transition& t) {
    for (const auto& c : t.conditions)
        if (controller_->Parameters()[c.parameter].type == Type::Trigger)
            values_[c.parameter] = 0.0f;
    // Switching at once leaves next_ at -1, so Advance does not divide by a zero fadeDuration_
    // when it blends.
    if (t.duration <= 0.0f) {
        current_ = t.to;
        currentTime_ = 0.0f;
        next_ = -1;
        return;
    }
    next_ = t.to;
    nextTime_ = 0.0f;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = t.duration;
}

void Animator::Advance(float dt) {
    if (!controller_ || current_ < 0)
        return;
    // speed_ scales the state clocks and the fade, while a state's own speed scales just its
    // clock: dt 0.1 with speed_ 2 and state speed 0.5 moves the state 0.1 s and the fade 0.2 s.
    dt *= speed_;
    currentTime_ += dt * StateSpeed(current_);
    if (next_ >= 0) {
        nextTime_ += dt * StateSpeed(next_);
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) {
            // The target keeps the time it gathered during the fade, so its motion carries on
            // without a jump. Transitions are checked again from the next call.
            current_ = next_;
            currentTime_ = nextTime_;
            next_ = -1;
        }
    } else {
        const float normalized = NormalizedTime();
        for (const auto& t : controller_->Transitions()) {
            if (t.from == AnimatorController::kAnyState) {
                // Without this, a condition that stays true would restart the state on every call.
                if (t.to == current_ && !t.canTransitionToSelf)
                    continue;
            } else if (t.from != current_) {
                continue;
            }
            if (t.exitTime && normalized < *t.exitTime)
                continue;
            if (!ConditionsHold(t))
                continue;
            Fire(t);
            break;
        }
    }

    // The state machine runs in every run (game code reads states and triggers); the pose
    // is only ever seen.
    if (!App::Presents())
        return;
    // A part is lost when it was found once and its Ref is now empty. Names that matched no node
    // do not cause a new search each frame, so a part added later needs Rebind.
    bool lost = !bound_;
    for (const auto& p : parts_)
        lost = lost || (p.found && !p.node);
    if (bound_ && rig_ != controller_->PartRig())
        Rebind();  // the new controller poses other parts: put the old ones back at rest
    else if (lost)
        Bind();
    pose_ = SampleState(current_, currentTime_);
    if (next_ >= 0)
        pose_ = Pose::Blend(pose_, SampleState(next_, nextTime_), fadeElapsed_ / fadeDuration_,
                            partCount_);
    ApplyPose();
}

// Matches rig names to nodes below this one and records each node's current transform as its rest.
// If several nodes share a name, the first visited wins.
void Animator::Bind() {
    for (auto& p : parts_)
        p = Bound{};
    rig_ = controller_ ? controller_->PartRig() : nullptr;
    partCount_ = rig_ ? rig_->Count() : 0;
    if (!NodePtr())
        return;
    const Node& self = GetNode();
    self.Visit(true, [&](const Node& n) {
        if (&n == &self)
            return true;
        for (std::size_t i = 0; i < partCount_; ++i) {
            if (parts_[i].found || n.Name() != rig_->Parts()[i])
                continue;
            Node& node = const_cast<Node&>(n);
            parts_[i] = {Ref<Node>(&node), true, n.LocalPosition(), n.LocalRotation(),
                         n.LocalScale()};
        }
        return true;
    });
    const Bound& root = parts_[0];
    // Pose offsets are measured in the first part's rest height: at 0.9, an offset of 0.1 moves a
    // part by 0.09. With that part missing, or no higher than 0.05, the unit is 1.
    unit_ = root.found && root.position.y > 0.05f ? root.position.y : 1.0f;
    bound_ = true;
}

void Animator::Rebind() {
    // Bind takes the transform it finds as the rest, so the old rest must be written back first or
    // the current pose would become part of it.
    for (auto& p : parts_) {
        if (Node* n = p.node.Get()) {
            n->SetLocalPosition(p.position);
            n->SetLocalRotation(p.rotation);
            n->SetLocalScale(p.scale);
        }
    }
    Bind();
}

void Animator::ApplyPose() {
    for (std::size_t i = 0; i < partCount_; ++i) {
        Node* n = parts_[i].node.Get();
        if (!n)
            continue;
        const PartPose& p = pose_[i];
        // Starting from the stored rest keeps offsets from adding up over frames. The pose
        // rotation is applied first, inside the rest rotation.
        n->SetLocalPosition(parts_[i].position + p.position * unit_);
        n->SetLocalRotation(parts_[i].rotation * p.rotation);
        n->SetLocalScale(parts_[i].scale * p.scale);
    }
}

}  // namespace engine
