/*
 * Builds a controller from its JSON asset, turning names into indexes that the animator can use
 * directly. Parameters are read first, then states, then transitions, because each later section
 * refers to the earlier ones. A problem found on the way goes through JsonReader's Fail, which
 * ends the load, so a half-built controller does not reach the caller. Load adds a cache, so
 * animators using the same asset share one object.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <map>

#include "engine/anim/AnimationClips.h"
#include "engine/anim/Animator.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

// Stands for any source in a transition's "from". No state may carry the name, so using it in "to"
// fails the state lookup.
constexpr const char* kAnyStateName = "Any State";

AnimatorController::ParameterType ParseType(const JsonReader& r) {
    const std::string type = r.String("type");
    if (type == "trigger")
        return AnimatorController::ParameterType::Trigger;
    if (type == "bool")
        return AnimatorController::ParameterType::Bool;
    if (type == "int")
        return AnimatorController::ParameterType::Int;
    if (type == "float")
        return AnimatorController::ParameterType::Float;
    // Fail throws, so no value has to be returned after it.
    r.Fail("type", "must be \"trigger\", \"bool\", \"int\" or \"float\", not \"" + type + "\"");
}

AnimatorController::ConditionMode ParseMode(const JsonReader& r) {
    using M = AnimatorController::ConditionMode;
    static const std::map<std::string, M> modes = {
        {"if", M::If},     {"ifNot", M::IfNot},   {"greater", M::Greater},
        {"less", M::Less}, {"equals", M::Equals}, {"notEqual", M::NotEqual}};
    const std::string mode = r.String("mode");
    auto it = modes.find(mode);
    if (it == modes.end())
        r.Fail("mode",
               "must be one of if, ifNot, greater, less, equals, notEqual, not \"" + mode + "\"");
    return it->second;
}

// The animator poses one set of parts, so every clip of a controller must share its rig.
const AnimationClip* ClipNamed(const JsonReader& r, const std::string& key, const Rig*& rig) {
    const std::string name = r.String(key);
    const AnimationClip* clip = AnimationClips::Find(name);
    if (!clip)
        r.Fail(key, "names no known clip: \"" + name + "\"");
    // The first clip with a rig sets the controller's. Later ones may bring a different Rig object
    // as long as its part list is equal. Clips without a rig pass, and rig stays null if none has
    // one.
    if (const Rig* own = clip->PartRig()) {
        if (!rig)
            rig = own;
        else if (own != rig && own->Parts() != rig->Parts())
            r.Fail(key,
                   "clip \"" + name + "\" poses other parts than the controller's other clips");
    }
    return clip;
}

}  // namespace

// The key is the resolved file, so two paths that lead to one file share a controller. An entry is
// stored only after parsing succeeds, so a failed load is tried again next time. Entries stay for
// the life of the program, so later edits to the asset are not picked up.
std::shared_ptr<const AnimatorController> AnimatorController::Load(
    const std::string& resourcePath) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    const std::string file = Resources::FileFor(resourcePath).string();
    if (auto it = cache.find(file); it != cache.end())
        return it->second;
    auto controller = FromJson(Resources::Load(resourcePath), file);
    cache[file] = controller;
    return controller;
}

// The object is filled through a local pointer and handed out as const. Animators keep indexes
// into its lists, so those must not change afterwards.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                       const std::string& file) {
    auto c = std::make_shared<AnimatorController>();
    JsonReader root(json, file);
    if (!json.is_object())
        root.Fail("", "must be a JSON object");

    // Parameters.
    const auto params = root.Array("parameters");
    for (std::size_t i = 0; i < params.size(); ++i) {
        const JsonReader& r = params[i];
        Parameter p;
        p.name = r.String("name");
        p.hash = Animator::StringToHash(p.name);
        p.type = ParseType(r);
        // A trigger reads no default and starts at 0, unset.
        if (p.type == ParameterType::Bool)
            p.defaultValue = r.Bool("default", false) ? 1.0f : 0.0f;
        else if (p.type == ParameterType::Int)
            p.defaultValue = static_cast<float>(r.Int("default", 0));
        else if (p.type == ParameterType::Float)
            p.defaultValue = r.Float("default", 0.0f);
        // p is not in the list yet, so a hit is an earlier parameter. Lookup goes by hash alone,
        // so a second parameter with the same hash could never be reached.
        if (c->FindParameter(p.hash) >= 0)
            r.Fail("name", "\"" + p.name + "\" is declared twice (or shares its hash)");
        c->parameters_.push_back(std::move(p));
    }
    // Created after the loop, so it sees all the parameters whatever their order in the asset.
    auto parameterNamed = [&](const JsonReader& r, const std::string& key) {
        const std::string name = r.String(key);
        const int index = c->FindParameter(Animator::StringToHash(name));
        if (index < 0)
            r.Fail(key, "names no declared parameter: \"" + name + "\"");
        return index;
    };

    // States.
    const auto states = root.Array("states");
    if (states.empty())
        root.Fail("states", "must hold at least one state");
    for (const JsonReader& r : states) {
        State s;
        s.name = r.String("name");
        if (s.name == kAnyStateName)
            r.Fail("name", "\"Any State\" is reserved");
        if (c->FindState(s.name) >= 0)
            r.Fail("name", "\"" + s.name + "\" is declared twice");
        // Equal answers mean that both keys are there or neither is.
        if (r.Has("clip") == r.Has("blend"))
            r.Fail("clip", "give either \"clip\" or \"blend\"");
        if (r.Has("clip")) {
            // A lone clip is stored as a single motion. Its threshold is not read, since
            // blendParameter stays -1.
            s.motions.push_back({ClipNamed(r, "clip", c->rig_), 0.0f});
        } else {
            const JsonReader blend = r.Object("blend");
            s.blendParameter = parameterNamed(blend, "parameter");
            if (c->parameters_[s.blendParameter].type != ParameterType::Float)
                blend.Fail("parameter", "a blend needs a float parameter");
            for (const JsonReader& m : blend.Array("motions"))
                s.motions.push_back({ClipNamed(m, "clip", c->rig_), m.Float("threshold")});
            if (s.motions.size() < 2)
                blend.Fail("motions", "a blend needs at least two motions");
            // Pick walks the motions in order and interpolates between neighbours, so it relies on
            // this order. Equal values are refused too: 0, 2, 2 fails at i = 2.
            for (std::size_t i = 1; i < s.motions.size(); ++i)
                if (s.motions[i].threshold <= s.motions[i - 1].threshold)
                    blend.Fail("motions", "thresholds must rise from one motion to the next");
        }
        s.speed = r.Float("speed", 1.0f);
        if (r.Has("speedParameter")) {
            s.speedParameter = parameterNamed(r, "speedParameter");
            if (c->parameters_[s.speedParameter].type != ParameterType::Float)
                r.Fail("speedParameter", "must name a float parameter");
        }
        c->states_.push_back(std::move(s));
    }
    // When left out, defaultState_ stays 0, which is valid because the list holds at least one
    // state.
    if (root.Has("defaultState")) {
        const std::string name = root.String("defaultState");
        c->defaultState_ = c->FindState(name);
        if (c->defaultState_ < 0)
            root.Fail("defaultState", "names no state: \"" + name + "\"");
    }

    // Transitions; a list of sources stands for one transition from each.
    auto stateNamed = [&](const JsonReader& r, const std::string& key, const std::string& name) {
        const int index = c->FindState(name);
        if (index < 0)
            r.Fail(key, "names no state: \"" + name + "\"");
        return index;
    };
    std::vector<Transition> anyState, fromStates;
    const auto transitions =
        root.Has("transitions") ? root.Array("transitions") : std::vector<JsonReader>{};
    for (const JsonReader& r : transitions) {
        Transition t;
        t.to = stateNamed(r, "to", r.String("to"));
        const auto conditions =
            r.Has("conditions") ? r.Array("conditions") : std::vector<JsonReader>{};
        for (const JsonReader& k : conditions) {
            Condition cond;
            cond.parameter = parameterNamed(k, "parameter");
            cond.mode = ParseMode(k);
            const ParameterType type = c->parameters_[cond.parameter].type;
            // A trigger accepts only "if", and a float has no equality test, just greater and
            // less.
            const bool ok =
                (cond.mode == ConditionMode::If &&
                 (type == ParameterType::Bool || type == ParameterType::Trigger)) ||
                (cond.mode == ConditionMode::IfNot && type == ParameterType::Bool) ||
                ((cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less) &&
                 (type == ParameterType::Float || type == ParameterType::Int)) ||
                ((cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual) &&
                 type == ParameterType::Int);
            if (!ok)
                k.Fail("mode", "does not fit the parameter's type");
            if (cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot)
                cond.threshold = k.Float("threshold");
            t.conditions.push_back(cond);
        }
        if (r.Has("exitTime"))
            t.exitTime = r.FloatIn("exitTime", 0.0f, 100.0f);
        if (r.Has("duration"))
            t.duration = r.FloatIn("duration", 0.0f, 10.0f);
        t.canTransitionToSelf = r.Bool("canTransitionToSelf", false);
        // With neither, the transition would fire as soon as its source state was checked.
        if (t.conditions.empty() && !t.exitTime)
            r.Fail("conditions", "a transition needs conditions or an exit time");

        std::vector<std::string> sources;
        if (r.Has("from") && r.Raw()["from"].is_array())
            sources = r.StringArray("from");
        else
            sources.push_back(r.String("from"));
        for (const auto& source : sources) {
            Transition copy = t;
            if (source == kAnyStateName) {
                if (copy.exitTime)
                    r.Fail("exitTime", "Any State transitions have no exit time");
                copy.from = kAnyState;
                anyState.push_back(std::move(copy));
            } else {
                copy.from = stateNamed(r, "from", source);
                fromStates.push_back(std::move(copy));
            }
        }
    }
    // Advance takes the first transition that fits, so order is priority. The stable sort groups
    // by source and keeps asset order within a group: sources 2, 0, 2 come out as 0, then the two
    // from 2 as written. Any State transitions then go in front.
    std::stable_sort(fromStates.begin(), fromStates.end(),
                     [](const Transition& a, const Transition& b) { return a.from < b.from; });
    c->transitions_ = std::move(anyState);
    c->transitions_.insert(c->transitions_.end(), fromStates.begin(), fromStates.end());
    return c;
}

// Returns the index or -1. FromJson also calls this while the list is still growing, which is how
// it spots duplicates.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

// The match is exact and case-sensitive. It sees only the states read so far, so transitions have
// to be parsed after all of them.
int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

}  // namespace engine
