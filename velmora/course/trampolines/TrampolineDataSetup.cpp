/*
 * Copies the level's multiplier and hoop height into the trampoline controller, taken from the
 * same node when none is set. The trajectory is rebuilt only when the height differs from the
 * stored one.
 */
#include "velmora/course/trampolines/TrampolineDataSetup.h"

#include "engine/core/Node.h"
#include "velmora/course/trampolines/TrampolineController.h"

namespace velmora {

void TrampolineDataSetup::Apply() {
    if (!trampolineController)
        trampolineController = GetNode().GetComponent<TrampolineController>();
    if (!trampolineController)
        return;
    trampolineController->SetWinMultiplier(winMultiplier);
    if (hoopHeight != trampolineController->CurrentHoopHeight()) {
        trampolineController->SetCurrentHoopHeight(hoopHeight);
        trampolineController->SetHoopTrajectory();
    }
}

}  // namespace velmora
