// The test scene (rooftops, racers, labels, particles, HUD) drawn by the GL renderer at
// phone size, 540×960, in a real GL context (a hidden window; SDL's offscreen driver
// when there is no display). Reports milliseconds per frame, simulation included.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/app/App.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "velmora/game/TestScene.h"

namespace {

void BM_RenderTestScene540x960(benchmark::State& state) {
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
    {
        engine::App app;
        app.GetSystem<engine::InputSystem>()->SetScreenSize(kW, kH);
        engine::GlRenderer renderer;
        velmora::BuildTestScene();
        for (int i = 0; i < 5; ++i) {  // uploads and the first particles happen here
            app.Tick(app.FrameStep());
            renderer.RenderFrame(kW, kH);
        }
        glFinish();
        std::int64_t frames = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            app.Tick(app.FrameStep());
            renderer.RenderFrame(kW, kH);
            glFinish();  // count the GPU's work, not just queuing it
            ++frames;
        }
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        state.counters["ms_per_frame"] =
            spent.count() / static_cast<double>(std::max<std::int64_t>(frames, 1));
        state.counters["draw_calls"] = renderer.DrawCalls();
    }
    window.reset();
}

}  // namespace

BENCHMARK(BM_RenderTestScene540x960)->Unit(benchmark::kMillisecond)->UseRealTime();
