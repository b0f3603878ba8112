/*
 * Each call goes through the current TweenSystem afresh, since a handle holds only an index and a
 * generation and keeps no pointer between calls. Queries then read the record's fields, and fall
 * back to false or 0 when no record is found. Setters only store values in the record;
 * TweenRecord::GoTo acts on them at later updates, so what it reads just once, at the start, must
 * be set before then. Setters return the handle even when the lookup fails, so a chain runs to its
 * end either way.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
// Null both when no system exists and when the system finds no record for the handle, so callers
// need just one check.
TweenRecord* Lookup(const TweenHandle& h) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->Find(h) : nullptr;
}
}  // namespace

bool TweenHandle::IsActive() const {
    return Lookup(*this) != nullptr;
}

// Also true while the delay is still running, as only the paused flag counts.
bool TweenHandle::IsPlaying() const {
    const TweenRecord* r = Lookup(*this);
    return r && !r->paused;
}

bool TweenHandle::IsStarted() const {
    const TweenRecord* r = Lookup(*this);
    return r && r->started;
}

bool TweenHandle::IsComplete() const {
    const TweenRecord* r = Lookup(*this);
    return r && r->completed;
}

float TweenHandle::Duration() const {
    const TweenRecord* r = Lookup(*this);
    return r ? r->duration : 0.0f;
}

// The record's elapsed includes the delay: with a delay of 0.5, elapsed 0.3 reads as 0 and elapsed
// 2.0 as 1.5.
float TweenHandle::Elapsed() const {
    const TweenRecord* r = Lookup(*this);
    return r ? static_cast<float>(std::max(0.0, r->elapsed - r->delay)) : 0.0f;
}

int TweenHandle::CompletedLoops() const {
    const TweenRecord* r = Lookup(*this);
    return r ? r->completedLoops : 0;
}

void TweenHandle::Kill(bool complete) {
    if (TweenSystem* system = TweenSystem::Current())
        system->Kill(*this, complete);
}

void TweenHandle::Complete() {
    Kill(true);
}

void TweenHandle::Pause() {
    if (TweenRecord* r = Lookup(*this))
        r->paused = true;
}

void TweenHandle::Play() {
    if (TweenRecord* r = Lookup(*this))
        r->paused = false;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenRecord* r = Lookup(*this)) {
        r->ease = ease;
        // Clears parameters left by an earlier SetEase, so the new curve uses its defaults.
        r->easeParams = {};
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshootOrAmplitude) {
    if (TweenRecord* r = Lookup(*this)) {
        r->ease = ease;
        r->easeParams = {};
        r->easeParams.hasParam = true;
        r->easeParams.param = overshootOrAmplitude;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float amplitude, float period) {
    if (TweenRecord* r = Lookup(*this)) {
        r->ease = ease;
        r->easeParams.hasParam = true;
        r->easeParams.param = amplitude;
        r->easeParams.hasPeriod = true;
        r->easeParams.period = period;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenRecord* r = Lookup(*this)) {
        if (seconds < 0.0f) {
            TweenSystem::ReportCallerError("a negative delay reads as 0");
            seconds = 0.0f;
        }
        // GoTo subtracts the delay from elapsed at every step, so a change after the start would
        // shift the position: at elapsed 1.0, going from 0 to 0.4 would pull the tween back to
        // 0.6.
        if (!r->started)
            r->delay = seconds;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = Lookup(*this)) {
        if (loops < -1) {
            TweenSystem::ReportCallerError("a loop count below -1 reads as -1 (endless)");
            loops = -1;
        }
        // GoTo ends a tween once its time reaches duration * loops, so a stored 0 would end it at
        // the first update.
        if (loops == 0)
            loops = 1;
        if (r->inSequence && loops < 0) {
            TweenSystem::ReportCallerError("an endless tween inside a sequence plays one cycle");
            loops = 1;
        }
        // An endless tween of no length would never give the frame back.
        if (loops < 0 && r->duration <= 0.0f && r->kind != TweenRecord::Kind::Sequence) {
            TweenSystem::ReportCallerError("an endless tween needs a duration above 0");
            loops = 1;
        }
        r->loops = loops;
        r->loopType = type;
    }
    return *this;
}

// Handed to the plugin's Capture at the start; a later change leaves captured values as they are.
TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (TweenRecord* r = Lookup(*this))
        r->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::From() {
    if (TweenRecord* r = Lookup(*this))
        r->from = true;
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool realTime) {
    if (TweenRecord* r = Lookup(*this))
        r->realTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object* target) {
    if (TweenRecord* r = Lookup(*this)) {
        // A null target unbinds. The flag tells a tween that was never bound from one whose object
        // is gone, as the weak token reads expired in both cases.
        r->hasTarget = target != nullptr;
        r->targetPtr = target;
        r->targetToken = target ? target->LifeToken() : std::weak_ptr<char>{};
    }
    return *this;
}

// Fires after the start values are captured and before the first value is written.
TweenHandle& TweenHandle::OnStart(InlineFunction<void()> callback) {
    if (TweenRecord* r = Lookup(*this))
        r->onStart = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(InlineFunction<void()> callback) {
    if (TweenRecord* r = Lookup(*this))
        r->onUpdate = std::move(callback);
    return *this;
}

// Fires once per cycle crossed, after onUpdate: a step from 0 to 3 finished cycles calls it three
// times.
TweenHandle& TweenHandle::OnStepComplete(InlineFunction<void()> callback) {
    if (TweenRecord* r = Lookup(*this))
        r->onStepComplete = std::move(callback);
    return *this;
}

// Inside a looping sequence this can fire again, because rewinding clears completeFired on the
// child.
TweenHandle& TweenHandle::OnComplete(InlineFunction<void()> callback) {
    if (TweenRecord* r = Lookup(*this))
        r->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnKill(InlineFunction<void()> callback) {
    if (TweenRecord* r = Lookup(*this))
        r->onKill = std::move(callback);
    return *this;
}

}  // namespace engine
