// A real level race drawn by the GL renderer at phone size, 540×960, in a real GL context
// (a hidden window; SDL's offscreen driver when there is no display), HUD and all, the
// built-in player driving. Reports ms per frame, simulation included, after the race has
// started, the GL renderer's name and the multisampling it drew with. Run it with the
// machine otherwise idle: a software renderer shares the CPU with everything else.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/app/App.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "velmora/levels/LevelRun.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"

namespace {

void BM_WindowedLevelRace540x960(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display) && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    constexpr int kW = 540, kH = 960;
    std::unique_ptr<engine::Window> window;
    try {
        engine::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        window = engine::Window::Open(o);
    } catch (const engine::PlatformError& e) {
        state.SkipWithError(e.what());
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmora_windowed_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto firstStart = std::chrono::steady_clock::now();
    {
        engine::AppConfig config;
        config.headless = false;
        config.seed = 1;
        config.saveDir = dir;
        engine::App app(config);
        app.GetSystem<engine::InputSystem>()->SetScreenSize(kW, kH);
        auto renderer = std::make_unique<engine::GlRenderer>();
        engine::GlRenderer* gl = renderer.get();
        app.GetSystem<engine::RenderSystem>()->SetBackend(std::move(renderer));
        velmora::LaunchOptions options;
        options.level = static_cast<int>(state.range(0));
        options.seed = 1;
        options.race = true;
        options.autoplay = true;
        velmora::GameManagers::Launch(app, velmora::LevelScenes::BuildList(app.Config().assetsDir));
        velmora::LevelRun::Begin(app, options);
        app.Tick(app.FrameStep());
        glFinish();
        const double firstMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStart)
                .count();
        while (app.SimulatedSeconds() < 4.0 && !app.QuitRequested())  // past the countdown
            app.Tick(app.FrameStep());
        glFinish();
        std::int64_t frames = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            app.Tick(app.FrameStep());
            glFinish();  // count the GPU's work, not just queuing it
            window->Present();
            ++frames;
        }
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        state.counters["ms_per_frame"] =
            spent.count() / static_cast<double>(std::max<std::int64_t>(frames, 1));
        state.counters["first_frame_ms"] = firstMs;
        state.counters["samples"] = gl->Samples();
        state.counters["draw_calls"] = gl->DrawCalls();
        state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        app.NotifyQuit();
        velmora::LevelRun::End();
        app.GetSystem<engine::RenderSystem>()->SetBackend(nullptr);
    }
    window.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_WindowedLevelRace540x960)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);
