#include "engine/app/App.h"

#include <chrono>

#include "engine/app/DefaultSystems.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMemory.h"

namespace engine {

App* App::current_ = nullptr;

namespace {
void KeepBulletSpares(Scene&) {
    bullet_memory::KeepSpares();
}
}  // namespace

App::App(AppConfig config) : config_(std::move(config)), previousIdentity_(AppIdentity::Current()) {
    if (config_.frameRate <= 0)
        config_.frameRate = 60;
    AppIdentity::Install(config_.identity);
    if (config_.assetsDir.empty())
        config_.assetsDir = Resources::DefaultAssetsDir();
    previous_ = current_;
    current_ = this;
    RoutineRunner::SetCurrent(&routines_);
    scenes_ = std::make_unique<SceneManager>();
    // A loaded level's world is complete: Bullet's free lists are topped up for its race.
    scenes_->sceneLoaded.Add(&KeepBulletSpares);
    Time::Reset();
    Random::InitState(config_.seed);
    Resources::SetAssetsRoot(config_.assetsDir);
    try {
        AddDefaultSystems(*this);
    } catch (...) {
        // A service that cannot start (a bad settings asset) must not leave us current.
        scenes_.reset();
        systems_.clear();
        current_ = previous_;
        RoutineRunner::SetCurrent(previous_ ? &previous_->routines_ : nullptr);
        SceneManager::SetCurrent(previous_ ? previous_->scenes_.get() : nullptr);
        AppIdentity::Install(previousIdentity_);
        throw;
    }
}

App::~App() {
    // Scenes go first so OnDestroy handlers still see the systems they registered with.
    scenes_.reset();
    routines_.StopAll();
    systems_.clear();
    current_ = previous_;
    SceneManager::SetCurrent(previous_ ? previous_->scenes_.get() : nullptr);
    RoutineRunner::SetCurrent(previous_ ? &previous_->routines_ : nullptr);
    AppIdentity::Install(previousIdentity_);
}

void App::NotifyQuit() {
    if (quitNotified_)
        return;
    quitNotified_ = true;
    applicationQuit.Invoke();
}

void App::Tick(float realDeltaTime) {
    lastStep_ = realDeltaTime;
    Time::BeginFrame(paused_ ? 0.0f : realDeltaTime);
    ++frames_;
    simulated_ = static_cast<double>(frames_) / config_.frameRate;

    for (auto& s : systems_)
        s->BeginFrame();

    // Fixed steps on game time; a zero time scale runs none.
    const double fixed = Time::FixedDeltaTime();
    fixedAccumulator_ += Time::DeltaTime();
    while (fixedAccumulator_ + 1e-9 >= fixed) {
        fixedAccumulator_ -= fixed;
        Time::SetInFixedStep(true);
        scenes_->RunFixedUpdates();
        for (auto& s : systems_)
            s->FixedStep(static_cast<float>(fixed));
        Time::SetInFixedStep(false);
    }

    scenes_->RunStarts();
    scenes_->RunUpdates();
    routines_.Tick();
    for (auto& s : systems_)
        s->AfterRoutines();
    scenes_->RunLateUpdates();
    scenes_->ProcessDestroys();
    scenes_->ProcessSceneLoad();
    for (auto& s : systems_)
        s->EndFrame();
    if (!config_.headless)
        for (auto& s : systems_)
            s->Render();
    frameEnded.Invoke();
}

void App::RunHeadless(double maxSeconds) {
    RunHeadlessSlice(maxSeconds, 0.0);
}

bool App::RunHeadlessSlice(double maxSeconds, double wallSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(wallSeconds));
    const float step = FrameStep();
    while (!quitRequested_ && simulated_ + 1e-9 < maxSeconds) {
        Tick(step);
        if (wallSeconds > 0.0 && Clock::now() >= until)
            return !quitRequested_ && simulated_ + 1e-9 < maxSeconds;
    }
    return false;
}

}  // namespace engine
