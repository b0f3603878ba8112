/*
 * Searches upwards from its node once, in Awake, and keeps the resulting trampoline pointer.
 */
#include "velmora/course/trampolines/GetTrampolineData.h"

#include "engine/core/Node.h"
#include "velmora/interfaces/ITrampolineData.h"

namespace velmora {

void GetTrampolineData::Awake() {
    obstacleTrampolineData = GetNode().GetComponentInParent<ITrampolineData>(true);
}

}  // namespace velmora
