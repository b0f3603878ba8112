#include "engine/platform/WindowedRun.h"

#include <chrono>
#include <thread>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DisplaySettings.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Registry.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
constexpr int kDrawnLeadFrames = 3;

bool NothingToShow() {
    return !Camera::Main() && Registry<Canvas>::Items().empty();
}
}  // namespace

int RunWindowed(App& app, const WindowedRunOptions& o) {
    // A missing font is the same kind of start-up fault as a missing display: say so first.
    try {
        (void)Font::Default();
        (void)Font::DefaultBold();
    } catch (const FontError& e) {
        throw PlatformError(e.what());
    }
    InputSystem* input = app.GetSystem<InputSystem>();
    RenderSystem* render = app.GetSystem<RenderSystem>();
    if (!input || !render)
        throw PlatformError("the app has no input or render system");

    auto window = Window::Open(o.window);
    Log::Info("window {}x{}, OpenGL {}", o.window.width, o.window.height, window->GlDescription());
    auto renderer = std::make_unique<GlRenderer>();
    GlRenderer* gl = renderer.get();
    render->SetBackend(std::move(renderer));
    const glm::ivec2 size = window->GameArea().size;
    // What comes from the window is external input, which a recorder may tap and a replay
    // replaces with its own.
    input->dropExternal = static_cast<bool>(o.frameSource);
    input->BeginExternal();
    input->SetScreenSize(size.x, size.y);
    input->EndExternal();

    const bool screenshot = !o.screenshotPath.empty() && !o.screenshotAt.empty();
    std::size_t nextShot = 0;
    int status = 0;
    bool checkedEmpty = !o.emptySceneBuilder;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!app.QuitRequested()) {
        input->BeginExternal();
        const bool open = window->PumpEvents(*input, &app);
        input->EndExternal();
        if (!open)
            break;
        const glm::ivec2 drawable = window->DrawableSize();
        gl->SetPresentArea(window->GameArea().offset.x, window->GameArea().offset.y, drawable.x,
                           drawable.y);
        const DisplaySettings::Values& ds = DisplaySettings::Get();
        window->SetVSync(screenshot ? 0 : ds.vSyncCount);
        window->SetScreenSleep(ds.screenSleep);
        const auto frameStart = Clock::now();
        float dt;
        if (screenshot) {
            dt = app.FrameStep();  // same seed, same picture
        } else {
            dt = std::chrono::duration<float>(frameStart - last).count();
        }
        last = frameStart;
        if (o.frameSource && !o.frameSource(app.Frames(), dt))
            break;
        // A screenshot run draws only the first frame and a few before each picture (some
        // drivers show a frame only after others were presented); the rest run as fast as
        // headless.
        if (screenshot && o.drawOnlyShotFrames)
            render->SetDrawing(app.Frames() < kDrawnLeadFrames ||
                               (nextShot < o.screenshotAt.size() &&
                                app.SimulatedSeconds() + kDrawnLeadFrames * dt + 1e-9 >=
                                    o.screenshotAt[nextShot]));
        app.Tick(dt);
        if (!checkedEmpty) {
            checkedEmpty = true;
            if (NothingToShow())
                o.emptySceneBuilder();
        }
        bool lastShotTaken = false;
        while (screenshot && nextShot < o.screenshotAt.size() &&
               app.SimulatedSeconds() + 1e-9 >= o.screenshotAt[nextShot]) {
            const std::string file = ScreenshotFile(o.screenshotPath, o.screenshotAt[nextShot],
                                                    o.screenshotAt.size() > 1);
            ++nextShot;
            std::vector<std::uint8_t> pixels;
            int w = 0, h = 0;
            std::string error;
            if (!render->Backend()->ReadPixels(pixels, w, h) ||
                !WritePng(file, pixels, w, h, &error)) {
                Log::Error("cannot write the screenshot {}: {}", file, error);
                status = 1;
            } else {
                Log::Info("screenshot {} ({}x{}) at {:.3f} s", file, w, h, app.SimulatedSeconds());
            }
            lastShotTaken = nextShot == o.screenshotAt.size();
        }
        if (lastShotTaken)
            break;
        if (render->Drawing())
            window->Present();
        if (o.maxSeconds && Time::UnscaledTime() >= *o.maxSeconds)
            break;
        // Vertical sync is not always honoured (virtual displays): hold the frame rate here too.
        if (!screenshot && ds.targetFrameRate > 0) {
            const auto next =
                frameStart + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(1.0 / ds.targetFrameRate));
            std::this_thread::sleep_until(next);
        }
    }
    render->SetDrawing(true);
    input->dropExternal = false;
    app.NotifyQuit();
    // GL objects go while their context still exists.
    render->SetBackend(nullptr);
    window.reset();
    return status;
}

}  // namespace engine
