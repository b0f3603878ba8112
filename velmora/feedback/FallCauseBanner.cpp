#include "velmora/feedback/FallCauseBanner.h"

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace velmora {

namespace {
engine::Ref<FallCauseBanner>& CurrentRef() {
    static engine::Ref<FallCauseBanner> current;
    return current;
}
}  // namespace

FallCauseBanner* FallCauseBanner::Current() {
    return CurrentRef().Get();
}

const char* FallCauseBanner::TextFor(FallCause cause) {
    switch (cause) {
        case FallCause::MissedRoof:
            return "MISSED THE ROOF";
        case FallCause::OffTheEdge:
            return "OFF THE EDGE";
        case FallCause::Crashed:
            return "CRASHED";
        case FallCause::HitBillboard:
            return "HIT A BILLBOARD";
        case FallCause::HitBoxes:
            return "HIT THE BOXES";
        case FallCause::HitVent:
            return "HIT A VENT";
        case FallCause::None:
            break;
    }
    return "KNOCKED OUT";
}

float FallCauseBanner::ScaleAt(float seconds) {
    constexpr float kPop = 0.12f;
    if (seconds < 0.0f)
        return 0.0f;
    if (seconds < kPop)
        return 0.7f + 0.4f * seconds / kPop;
    return seconds < 2.0f * kPop ? 1.1f - 0.1f * (seconds - kPop) / kPop : 1.0f;
}

float FallCauseBanner::AlphaAt(float seconds) {
    if (seconds < 0.0f || seconds >= kSeconds)
        return 0.0f;
    const float fadeFrom = kSeconds - kFadeSeconds;
    return seconds < fadeFrom ? 1.0f : (kSeconds - seconds) / kFadeSeconds;
}

const char* FallCauseBanner::ShownText() const {
    return text ? text->text.c_str() : "";
}

void FallCauseBanner::Awake() {
    CurrentRef() = this;
    // Room for the longest line now, so showing one later writes into it.
    if (text)
        text->text.reserve(32);
    age = -1.0f;
    if (panel)
        panel->SetActive(false);
}

void FallCauseBanner::OnDestroy() {
    if (CurrentRef().Get() == this)
        CurrentRef().Reset();
}

void FallCauseBanner::Show(FallCause cause) {
    cause_ = cause;
    if (text)
        text->text.assign(TextFor(cause));
    age = 0.0f;
    if (panel)
        panel->SetActive(true);
    Apply(0.0f);
}

void FallCauseBanner::Apply(float seconds) {
    const float a = AlphaAt(seconds);
    if (text) {
        text->color.a = a;
        text->outlineColor.a = a;
    }
    if (background)
        background->color.a = kBackgroundAlpha * a;
    if (panel)
        panel->SetLocalScale(glm::vec3(ScaleAt(seconds), ScaleAt(seconds), 1.0f));
}

void FallCauseBanner::Update() {
    if (age < 0.0f)
        return;
    age += engine::Time::DeltaTime();
    if (age >= kSeconds) {
        age = -1.0f;
        Apply(kSeconds);
        if (panel)
            panel->SetActive(false);
        return;
    }
    Apply(age);
}

}  // namespace velmora
