#include "velmora/levels/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "velmora/course/spawning/SpawnUnitsManager.h"
#include "velmora/levels/LevelData.h"
#include "velmora/levels/RaceStarter.h"

namespace velmora {

float AutoPlayer::TargetX(float z) const {
    if (!level)
        return 0.0f;
    const LevelPlatform& finish = level->Finish();
    const float rowZ = finish.position.z - finish.size.y * 0.5f + finish.trampolineZ;
    if (z < rowZ - 30.0f || finish.trampolines.empty())
        return 0.0f;
    const int n = static_cast<int>(finish.trampolines.size());
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (finish.trampolines[static_cast<std::size_t>(i)].winMultiplier >
            finish.trampolines[static_cast<std::size_t>(best)].winMultiplier)
            best = i;
    return finish.position.x +
           (static_cast<float>(best) - static_cast<float>(n - 1) * 0.5f) * finish.trampolineSpacing;
}

void AutoPlayer::Update() {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input || !starter || !starter->CountdownDone() || released)
        return;
    engine::Node* player = SpawnUnitsManager::PlayerTransform.Get();
    const double now = engine::Time::UnscaledTime();
    auto& script = input->Script();
    if (!player || !player->ActiveInHierarchy()) {
        if (pressed)
            script.Release(now);
        released = pressed;
        return;
    }
    const float w = static_cast<float>(input->ScreenWidth());
    const float h = static_cast<float>(input->ScreenHeight());
    if (!pressed) {
        pressPosition = {w * 0.5f, h * 0.3f};
        script.Press(now, pressPosition);
        pressed = true;
        return;
    }
    const glm::vec3 p = player->Position();
    const float yaw = std::clamp(kGain * (TargetX(p.z) - p.x), -kMaxYaw, kMaxYaw);
    script.MoveTo(now, pressPosition + glm::vec2(yaw / kYawPerScreenHeight * h, 0.0f));
}

}  // namespace velmora
