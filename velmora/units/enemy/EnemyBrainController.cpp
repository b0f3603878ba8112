#include "velmora/units/enemy/EnemyBrainController.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "velmora/interfaces/IUnitForwardMovement.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/units/base/UnitHorizontalMovement.h"
#include "velmora/units/enemy/EnemyForwardMovement.h"

namespace velmora {

void EnemyBrainController::Awake() {
    unitController = GetNode().GetComponent<UnitController>();
    unitForwardMovement = GetNode().GetComponent<IUnitForwardMovement>();
    unitHorizontalMovement = GetNode().GetComponent<UnitHorizontalMovement>();
    Own(unitController->UnitOnRespawn.Connect(this, &EnemyBrainController::OnRespawnUnit));
    waitToStartMoving = engine::Random::Range(0.1f, 0.2f);
    onTouchDone = false;
    canUpdateInput = false;
    OnRespawnUnit();
    StartRoutine(ReadInput());
}

void EnemyBrainController::OnRespawnUnit() {
    onSpawnPlayerPosition = GetNode().Position();
    RegenerateNoiseData();
    // A fall ends the mistake; the roof it was on is not rolled again.
    mistakePending = false;
    mistakeEnd = -1.0;
}

void EnemyBrainController::SetSkill(const BotSkill& value) {
    skill = value;
    const glm::vec3 p = GetNode().Position();
    line = skill.LineFrom(p.x, p.z);
    if (auto* forward = GetNode().GetComponent<EnemyForwardMovement>())
        forward->SetSpeedRange(skill.speedMin, skill.speedMax);
}

bool EnemyBrainController::MakingMistake() const {
    return engine::Time::TimeSinceStart() < mistakeEnd;
}

void EnemyBrainController::UpdateMistake(float z) {
    const int roof = skill.RoofIndexAt(z);
    // Rolls once on entering a roof, however many ticks are spent on it. A gap gives -1 and leaves
    // lastRoof alone, so landing on the same roof again does not roll anew.
    if (roof >= 0 && roof != lastRoof) {
        lastRoof = roof;
        const BotRoof& r = skill.roofs[static_cast<std::size_t>(roof)];
        if (r.building && skill.mistakeChance > 0.0f &&
            engine::Random::Value() < skill.mistakeChance) {
            mistakePending = true;
            // The swerve starts in the middle part of the roof: one from z 100 to 150 gives a
            // point between 110 and 140.
            mistakeAtZ = r.zBegin + engine::Random::Range(0.2f, 0.8f) * (r.zEnd - r.zBegin);
            mistakeOffset = (engine::Random::Value() < 0.5f ? -1.0f : 1.0f) * skill.mistakeSwerve;
        }
    }
    if (mistakePending && z >= mistakeAtZ) {
        mistakePending = false;
        mistakeEnd = engine::Time::TimeSinceStart() + skill.mistakeSeconds;
        ++mistakesMade;
    }
}

float EnemyBrainController::TargetLineX(float z) {
    float x = GetNoiseValues(z, currentNoiseScale);
    const float approachZ = skill.finishRowZ - skill.finishApproach;
    if (!skill.finishSlots.empty() && z >= approachZ) {
        // Drawn on first reaching the approach and then kept, through respawns too, so the bot
        // does not change its mind on the way.
        if (finishSlot < 0)
            finishSlot =
                engine::Random::RangeExclusive(0, static_cast<int>(skill.finishSlots.size()));
        // Bends over the first stretch of the approach rather than snapping across.
        constexpr float kBlend = 8.0f;
        // With the row at 500 and an approach of 30, the blend runs from 470 to 478; at 474 t is
        // 0.5 and x lies midway.
        const float t = std::clamp((z - approachZ) / kBlend, 0.0f, 1.0f);
        x = glm::mix(x, skill.finishSlots[static_cast<std::size_t>(finishSlot)], t);
        // Heading for a far trampoline must not run the bot off the roof before it, nor
        // turn it across a gap, where it would leap short.
        if (const BotRoof* roof = skill.RoofAtOrBefore(z)) {
            // A half width of 6 and a margin of 1.5 leave 4.5 either side of the centre. The floor
            // of 0 keeps the clamp bounds in order on a roof narrower than its margins, where the
            // line becomes the centre.
            const float room = std::max(0.0f, roof->halfWidth - skill.roofMargin);
            x = std::clamp(x, roof->xCenter - room, roof->xCenter + room);
        }
    }
    // Comes after the roof clamp, so the swerve is added in full and may lead past the margin.
    UpdateMistake(z);
    if (MakingMistake())
        x += mistakeOffset;
    return x;
}

void EnemyBrainController::RegenerateNoiseData() {
    randomXNoiseOffset = engine::Random::Range(0.1f, 100.0f);
    currentNoiseScale = engine::Random::Range(0.9f * noiseScale, 1.1f * noiseScale);
}

float EnemyBrainController::GetNoiseValues(float z, float scale) const {
    const float n = engine::Random::PerlinNoise(randomXNoiseOffset, z * scale);
    float wander = noiseAmplitude * (2.0f * n - 1.0f);
    // The wandering is about the course's line where the course shifts sideways, and stays
    // on the roof that line runs on.
    if (line) {
        const float middle = line->X(z);
        wander += middle;
        if (const BotRoof* roof = skill.RoofUnder(middle, z)) {
            const float room = std::max(0.0f, roof->halfWidth - skill.wanderMargin);
            wander = std::clamp(wander, std::min(middle, roof->xCenter - room),
                                std::max(middle, roof->xCenter + room));
        }
    }
    const float t = std::clamp((z - onSpawnPlayerPosition.z) / 35.0f, 0.0f, 1.0f);
    return glm::mix(onSpawnPlayerPosition.x, wander, t);
}

float EnemyBrainController::GetNoiseDirection(float z) const {
    return GetNoiseValues(z, currentNoiseScale) - GetNode().Position().x;
}

void EnemyBrainController::GetInputData() {
    const glm::vec3 p = GetNode().Position();
    touchXPosition = TargetLineX(p.z) - p.x;
}

void EnemyBrainController::SetTargetRotation() {
    GetInputData();
    targetRotation = touchXPosition;
    unitHorizontalMovement->MoveHorizontal(touchXPosition);
}

engine::Routine EnemyBrainController::ReadInput() {
    co_await engine::Seconds(waitToStartMoving);
    while (true) {
        // The routine idles here instead of ending, so StartReadInput needs only to set the flags
        // for steering to resume.
        if (!canUpdateInput) {
            co_await engine::Seconds(updateDelay);
            continue;
        }
        // StartReadInput clears onTouchDone, so the drive is engaged once per activation. A bot
        // that is jumping goes on steering and tries again on the next tick.
        if (!onTouchDone && !unitController->IsJumping()) {
            onTouchDone = true;
            co_await engine::Seconds(waitToStartMoving);
            unitForwardMovement->StartMoveForward();
        }
        SetTargetRotation();
        co_await engine::Seconds(updateDelay);
    }
}

}  // namespace velmora
