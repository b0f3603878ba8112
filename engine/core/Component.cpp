/*
 * Connects a component to the scene manager and routine runner that are current. Enabling and
 * disabling fire hooks only on an active node, and the routine calls do nothing when no runner
 * exists.
 */
#include "engine/core/Component.h"

#include "engine/core/Node.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneManager.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // The flag is kept even when the checks below return early without calling a hook.
    enabled_ = enabled;
    SceneManager* sm = SceneManager::Current();
    if (!sm || !node_ || !node_->ActiveInHierarchy() || node_->building_)
        return;
    if (enabled)
        sm->ComponentBecameActive(this);
    else if (enableCalled_) {
        // Cleared before the hook runs, so code called from OnDisable already sees this enable as
        // ended.
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy() && !destroying_;
}

// Returns 0 when nothing was started. Only the node's state is checked, so a disabled component on
// an active node can still start one.
RoutineId Component::StartRoutine(Routine routine) {
    RoutineRunner* runner = RoutineRunner::Current();
    // As with inactive objects elsewhere, a routine cannot start on an inactive node.
    if (!runner || !node_ || !node_->ActiveInHierarchy())
        return 0;
    return runner->Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (RoutineRunner* runner = RoutineRunner::Current())
        runner->Stop(id);
}

void Component::StopAllRoutines() {
    if (RoutineRunner* runner = RoutineRunner::Current())
        runner->StopOwner(this);
}

}  // namespace engine
