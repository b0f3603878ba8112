#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppSystem.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Event.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneManager.h"

namespace engine {

struct AppConfig {
    // Installed while the app lives (the one before comes back after it).
    AppIdentity identity = AppIdentity::Current();
    bool headless = true;
    // Work whose only product is the picture (laying out floating labels, fading what
    // covers the player, posing models, idle decoration) runs. The game's headless runs
    // draw nothing and turn it off; tests of that work keep it on.
    bool presentation = true;
    int frameRate = 60;  // headless frames per simulated second
    std::uint64_t seed = 0;
    // Empty: the identity's default.
    std::filesystem::path assetsDir = Resources::DefaultAssetsDir();
    std::filesystem::path saveDir;  // empty: the default data directory
    // Set: the sound is mixed into this wave file instead of a device, headless too.
    std::filesystem::path recordAudio;
};

// Owns the engine services of one run and drives the frame. One app is current at a
// time; constructing one resets the clock, the random stream and the scene state, so
// every test and every start begins clean.
class App {
  public:
    explicit App(AppConfig config = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current() { return current_; }
    static App& Get() { return *current_; }
    // Whether the current run shows what it does (AppConfig::presentation); work that is
    // only ever seen (model poses, idle decoration, label layout) asks this first.
    static bool Presents() { return !current_ || current_->config_.presentation; }

    const AppConfig& Config() const { return config_; }
    SceneManager& Scenes() { return *scenes_; }
    RoutineRunner& Routines() { return routines_; }

    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    // One frame of realDeltaTime seconds.
    void Tick(float realDeltaTime);
    // Headless: frames on the fixed step until maxSeconds of simulated time or a quit.
    void RunHeadless(double maxSeconds);
    // The same frames, stopping after about wallSeconds of real time (0: no limit) so a
    // caller that must yield (a browser page) can go on later. False once the run is over.
    bool RunHeadlessSlice(double maxSeconds, double wallSeconds);
    float FrameStep() const { return 1.0f / static_cast<float>(config_.frameRate); }

    std::int64_t Frames() const { return frames_; }
    // The step the last Tick was given, before pausing or clamping: what a replay repeats.
    float LastFrameStep() const { return lastStep_; }
    double SimulatedSeconds() const { return simulated_; }

    // A paused app still runs its frames (input, UI, per-frame updates) but no time passes
    // in them, game or real: physics, routines, tweens and delayed calls all hold still.
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // The application-quit notice has gone out: the run is over, whatever ended it.
    bool QuitNotified() const { return quitNotified_; }

    // Application notifications (focus lost, paused, quitting), as on a phone.
    Event<bool> applicationFocus;
    Event<bool> applicationPause;
    Event<> applicationQuit;
    // Raised once; later calls do nothing.
    void NotifyQuit();

    // Frame-end hook for the runner (report checks, screenshots).
    Event<> frameEnded;

  private:
    AppConfig config_;
    RoutineRunner routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<AppSystem>> systems_;
    double fixedAccumulator_ = 0.0;
    std::int64_t frames_ = 0;
    double simulated_ = 0.0;
    bool quitRequested_ = false;
    bool paused_ = false;
    float lastStep_ = 0.0f;
    bool quitNotified_ = false;
    App* previous_ = nullptr;
    AppIdentity previousIdentity_;
    static App* current_;
};

}  // namespace engine
