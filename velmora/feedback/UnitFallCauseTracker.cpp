#include "velmora/feedback/UnitFallCauseTracker.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "velmora/feedback/FallCauseBanner.h"
#include "velmora/feedback/FallFeedbackManager.h"
#include "velmora/feedback/HitLabelPop.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/units/base/UnitDeathTrigger.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

namespace {
// How high over an obstacle's base its name pops up: above the top of each kind.
float LabelHeight(HitKind kind) {
    switch (kind) {
        case HitKind::Billboard:
            return 3.4f;
        case HitKind::Boxes:
            return 2.8f;
        case HitKind::Vent:
            return 2.0f;
        case HitKind::Wall:
            break;
    }
    return 1.2f;
}
}  // namespace

FallCause UnitFallCauseTracker::CauseOf(const Facts& f) {
    if (f.hitObstacleRecently) {
        switch (f.obstacle) {
            case HitKind::Billboard:
                return FallCause::HitBillboard;
            case HitKind::Boxes:
                return FallCause::HitBoxes;
            case HitKind::Vent:
                return FallCause::HitVent;
            case HitKind::Wall:
                break;
        }
    }
    if (f.leftRoof)
        return f.edge == RoofEdge::Front ? FallCause::MissedRoof : FallCause::OffTheEdge;
    return f.fell ? FallCause::None : FallCause::Crashed;
}

void UnitFallCauseTracker::Awake() {
    unitController = GetNode().GetComponent<UnitController>();
    obstacleLayer = engine::Layers::NameToLayer("Obstacle");
    if (!unitController)
        return;
    Own(unitController->UnitOnMoment.Connect(this, &UnitFallCauseTracker::OnMoment));
    Own(unitController->UnitOnRespawn.Connect(this, &UnitFallCauseTracker::OnRespawn));
}

void UnitFallCauseTracker::OnMoment(UnitMoment moment) {
    if (moment == UnitMoment::KnockedOut)
        KnockedOut();
}

void UnitFallCauseTracker::OnRespawn() {
    roofIndex = -1;
    exitValid = false;
    crashPending = false;
    lastObstacle.Reset();
    enteredObstacle.Reset();
}

bool UnitFallCauseTracker::Shows(const glm::vec3& at) const {
    return isPlayer || FallFeedbackManager::OnScreen(at);
}

void UnitFallCauseTracker::Track() {
    const FallFeedbackManager* manager = FallFeedbackManager::Current();
    if (!manager)
        return;
    const glm::vec3 p = GetNode().Position();
    const int index = manager->RoofAt(p, roofIndex);
    if (index >= 0) {
        roofIndex = index;
        lastOnRoof = p;
        exitValid = false;
    } else if (roofIndex >= 0 && !exitValid) {
        exit = manager->Roof(roofIndex).ExitBetween(lastOnRoof, p);
        exitValid = true;
        exitTime = engine::Time::TimeSinceStart();
    }
}

void UnitFallCauseTracker::LateUpdate() {
    if (!unitController)
        return;
    if (ObstacleHitFlash* entered = enteredObstacle.Get()) {
        enteredObstacle.Reset();
        // Only the racer that broke it: a second one runs through the pieces unharmed.
        if (entered->BrokenBy(unitController))
            ObstacleHit(*entered, entered->GetNode().Position());
    }
    // A knocked-out racer on its way back is nowhere on the course.
    if (!unitController->IsDead() && !unitController->IsHit())
        Track();
}

void UnitFallCauseTracker::OnTriggerEnter(engine::Collider& other) {
    const engine::Node& volume = other.GetNode();
    if (volume.CompareTag(Tags::PlatformTrigger) || volume.CompareTag(Tags::Trampoline) ||
        volume.CompareTag(Tags::JumpObstacle))
        return;
    // Whether it broke here is known once the obstacle has had the same step's news.
    if (auto* flash = volume.GetComponentInParent<ObstacleHitFlash>(true); flash && flash->detector)
        enteredObstacle = flash;
}

void UnitFallCauseTracker::OnCollisionEnter(const engine::Collision& collision) {
    const engine::Node& other = collision.GetNode();
    const glm::vec3 at =
        collision.contacts.empty() ? GetNode().Position() : collision.contacts.front().point;
    if (crashPending) {
        // The sensors ahead of this component took this very contact as the crash.
        crashPending = false;
        if (other.CompareTag(Tags::Unit))
            return;
        auto* flash = other.GetComponentInParent<ObstacleHitFlash>(true);
        if (!Shows(at))
            return;
        if (flash)
            ShowHit(*flash, at);
        else if (auto* manager = FallFeedbackManager::Current())
            manager->PopLabel(ObstacleHitFlash::LabelFor(HitKind::Wall),
                              at + glm::vec3(0.0f, LabelHeight(HitKind::Wall), 0.0f));
        return;
    }
    if (other.Layer() != obstacleLayer)
        return;
    if (auto* flash = other.GetComponentInParent<ObstacleHitFlash>(true);
        flash && flash->kind == HitKind::Vent)
        ObstacleHit(*flash, flash->GetNode().Position());
}

void UnitFallCauseTracker::ObstacleHit(ObstacleHitFlash& flash, const glm::vec3& at) {
    lastObstacle = &flash;
    lastObstacleTime = engine::Time::TimeSinceStart();
    // Bumping along a vent is one hit, not a flash per touch.
    if (!flash.IsFlashing() && Shows(at))
        ShowHit(flash, at);
}

void UnitFallCauseTracker::ShowHit(ObstacleHitFlash& flash, const glm::vec3& at) {
    flash.Flash();
    if (auto* manager = FallFeedbackManager::Current()) {
        const glm::vec3 base = flash.kind == HitKind::Wall ? at : flash.GetNode().Position();
        manager->PopLabel(ObstacleHitFlash::LabelFor(flash.kind),
                          base + glm::vec3(0.0f, LabelHeight(flash.kind), 0.0f));
    }
}

void UnitFallCauseTracker::KnockedOut() {
    ++knockOuts;
    Track();
    Facts facts;
    const UnitDeathTrigger* death = unitController->DeathTrigger();
    facts.fell = death && GetNode().Position().y <= death->dieYPosition + 1e-3f;
    // A fall ends long after the racer went off: what it hit counts up to when it left.
    const double until = exitValid ? exitTime : engine::Time::TimeSinceStart();
    facts.hitObstacleRecently = lastObstacle && until - lastObstacleTime <= kRecentSeconds;
    if (facts.hitObstacleRecently)
        facts.obstacle = lastObstacle->kind;
    facts.leftRoof = exitValid;
    facts.edge = exit.edge;
    lastCause = CauseOf(facts);
    // A crash is raised from inside the contact that caused it; its other side comes next.
    crashPending = !facts.fell;

    if (exitValid && Shows(exit.point))
        if (auto* manager = FallFeedbackManager::Current())
            manager->ShowEdge(exit);
    if (isPlayer)
        if (FallCauseBanner* banner = FallCauseBanner::Current())
            banner->Show(lastCause);
}

}  // namespace velmora
