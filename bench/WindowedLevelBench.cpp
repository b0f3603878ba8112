// A real level race drawn by the GL renderer at phone size, 540×960, in a real GL context
// (a hidden window; SDL's offscreen driver when there is no display), HUD and all, the
// built-in player driving. Reports ms per frame, simulation included, after the race has
// started, the GL renderer's name and the multisampling it drew with. Beside it, in turns
// in the same context, the floor the frame is held against: one full-screen textured quad,
// finished and shown the same way; ratio_to_quad is the one to quote on a busy machine, as
// both sides see the same load. A software renderer shares the CPU with everything else.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// One full-screen quad of a 1024² mipmapped noise texture, sampled trilinearly and sliding
// a little each frame: the least a frame of a textured game can cost on this GL.
class OneQuadFrame {
  public:
    OneQuadFrame() {
        const std::string prelude = "#version 330 core\n";
        const std::string vs = prelude + R"(
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() { vUv = aPos * 0.5 + 0.5; gl_Position = vec4(aPos, 0.0, 1.0); }
)";
        const std::string fs = prelude + R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform float uT;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv * vec2(1.0, 1.78) + vec2(0.0, uT)); }
)";
        program_ = glCreateProgram();
        for (const auto& [type, src] :
             {std::pair{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
            const GLuint sh = glCreateShader(type);
            const char* text = src.c_str();
            glShaderSource(sh, 1, &text, nullptr);
            glCompileShader(sh);
            glAttachShader(program_, sh);
            glDeleteShader(sh);
        }
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok)
            throw std::runtime_error("the one-quad shader does not link");
        tLoc_ = glGetUniformLocation(program_, "uT");
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
        constexpr int kSize = 1024;
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(kSize) * kSize * 4);
        std::uint32_t seed = 12345;
        for (std::size_t i = 0; i < texels.size(); i += 4) {
            seed = seed * 1103515245u + 12345u;
            const std::size_t x = (i / 4) % kSize, y = i / 4 / kSize;
            texels[i] = static_cast<std::uint8_t>(x ^ y);
            texels[i + 1] = static_cast<std::uint8_t>(seed >> 24);
            texels[i + 2] = static_cast<std::uint8_t>((x * y) >> 6);
            texels[i + 3] = 255;
        }
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    ~OneQuadFrame() {
        glDeleteTextures(1, &texture_);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
    }
    OneQuadFrame(const OneQuadFrame&) = delete;
    OneQuadFrame& operator=(const OneQuadFrame&) = delete;

    // Into the window's back buffer, as the game's frames go; the game sets all the GL
    // state it draws with every frame, so nothing here needs putting back.
    void Draw(int width, int height) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glUniform1f(tLoc_, static_cast<float>(++frame_) * 0.001f);
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
    }

  private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
    GLint tLoc_ = -1;
    std::int64_t frame_ = 0;
};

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
        OneQuadFrame quad;
        for (int i = 0; i < 10; ++i) {  // its texture uploaded and its shader built
            quad.Draw(kW, kH);
            glFinish();
            window->Present();
        }
        glFinish();
        using Ms = std::chrono::duration<double, std::milli>;
        // The game's frames and the quad's in turns of kTurn frames, so a change in the
        // machine's load falls on both.
        constexpr int kTurn = 20;
        std::int64_t frames = 0, quadFrames = 0;
        double spent = 0.0, quadSpent = 0.0, presentSpent = 0.0, quadDrawSpent = 0.0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            app.Tick(app.FrameStep());
            glFinish();  // count the GPU's work, not just queuing it
            const auto p0 = std::chrono::steady_clock::now();
            window->Present();
            const double ms = Ms(std::chrono::steady_clock::now() - t0).count();
            presentSpent += Ms(std::chrono::steady_clock::now() - p0).count();
            state.SetIterationTime(ms / 1000.0);
            spent += ms;
            if (++frames % kTurn == 0) {
                const auto q0 = std::chrono::steady_clock::now();
                for (int i = 0; i < kTurn; ++i) {
                    quad.Draw(kW, kH);
                    glFinish();
                    window->Present();
                }
                quadSpent += Ms(std::chrono::steady_clock::now() - q0).count();
                const auto d0 = std::chrono::steady_clock::now();
                for (int i = 0; i < kTurn; ++i) {
                    quad.Draw(kW, kH);
                    glFinish();
                }
                quadDrawSpent += Ms(std::chrono::steady_clock::now() - d0).count();
                window->Present();
                quadFrames += kTurn;
            }
        }
        const double frameMs = spent / static_cast<double>(std::max<std::int64_t>(frames, 1));
        const double quadMs =
            quadSpent / static_cast<double>(std::max<std::int64_t>(quadFrames, 1));
        state.counters["ms_per_frame"] = frameMs;
        state.counters["quad_ms_per_frame"] = quadMs;
        state.counters["ratio_to_quad"] = quadMs > 0.0 ? frameMs / quadMs : 0.0;
        state.counters["present_ms"] =
            presentSpent / static_cast<double>(std::max<std::int64_t>(frames, 1));
        state.counters["quad_draw_ms"] =
            quadDrawSpent / static_cast<double>(std::max<std::int64_t>(quadFrames, 1));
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
    ->UseManualTime()
    ->Iterations(300);
