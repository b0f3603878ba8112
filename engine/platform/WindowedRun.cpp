#include "engine/platform/WindowedRun.h"

#include <chrono>
#include <thread>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DisplaySettings.h"
#include "engine/platform/Platform.h"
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

WindowedRun::WindowedRun(App& app, WindowedRunOptions options) : app_(app), o_(std::move(options)) {
    // A missing font is the same kind of start-up fault as a missing display: say so first.
    try {
        (void)Font::Default();
        (void)Font::DefaultBold();
    } catch (const FontError& e) {
        throw PlatformError(e.what());
    }
    input_ = app.GetSystem<InputSystem>();
    render_ = app.GetSystem<RenderSystem>();
    if (!input_ || !render_)
        throw PlatformError("the app has no input or render system");

    window_ = Window::Open(o_.window);
    Log::Info("window {}x{}, OpenGL {}", o_.window.width, o_.window.height,
              window_->GlDescription());
    auto renderer = std::make_unique<GlRenderer>();
    gl_ = renderer.get();
    render_->SetBackend(std::move(renderer));
    const glm::ivec2 size = window_->GameArea().size;
    // What comes from the window is external input, which a recorder may tap and a replay
    // replaces with its own.
    input_->dropExternal = static_cast<bool>(o_.frameSource);
    input_->BeginExternal();
    input_->SetScreenSize(size.x, size.y);
    input_->EndExternal();

    screenshot_ = !o_.screenshotPath.empty() && !o_.screenshotAt.empty();
    checkedEmpty_ = !o_.emptySceneBuilder;
    last_ = Clock::now();
}

WindowedRun::~WindowedRun() {
    Finish();
}

bool WindowedRun::Frame() {
    if (finished_ || app_.QuitRequested())
        return false;
    input_->BeginExternal();
    const bool open = window_->PumpEvents(*input_, &app_);
    input_->EndExternal();
    if (!open)
        return false;
    const glm::ivec2 drawable = window_->DrawableSize();
    gl_->SetPresentArea(window_->GameArea().offset.x, window_->GameArea().offset.y, drawable.x,
                        drawable.y);
    const DisplaySettings::Values& ds = DisplaySettings::Get();
    window_->SetVSync(screenshot_ ? 0 : ds.vSyncCount);
    window_->SetScreenSleep(ds.screenSleep);
    const auto frameStart = Clock::now();
    float dt;
    if (screenshot_ || o_.fixedStep) {
        dt = app_.FrameStep();  // same seed, same picture
    } else {
        dt = std::chrono::duration<float>(frameStart - last_).count();
    }
    last_ = frameStart;
    if (o_.frameSource && !o_.frameSource(app_.Frames(), dt))
        return false;
    // A screenshot run draws only the first frame and a few before each picture (some
    // drivers show a frame only after others were presented); the rest run as fast as
    // headless.
    if (screenshot_ && o_.drawOnlyShotFrames)
        render_->SetDrawing(
            app_.Frames() < kDrawnLeadFrames ||
            (nextShot_ < o_.screenshotAt.size() &&
             app_.SimulatedSeconds() + kDrawnLeadFrames * dt + 1e-9 >= o_.screenshotAt[nextShot_]));
    app_.Tick(dt);
    if (!checkedEmpty_) {
        checkedEmpty_ = true;
        if (NothingToShow())
            o_.emptySceneBuilder();
    }
    bool lastShotTaken = false;
    while (screenshot_ && nextShot_ < o_.screenshotAt.size() &&
           app_.SimulatedSeconds() + 1e-9 >= o_.screenshotAt[nextShot_]) {
        const std::string file = ScreenshotFile(o_.screenshotPath, o_.screenshotAt[nextShot_],
                                                o_.screenshotAt.size() > 1);
        ++nextShot_;
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        std::string error;
        if (!render_->Backend()->ReadPixels(pixels, w, h) ||
            !WritePng(file, pixels, w, h, &error)) {
            Log::Error("cannot write the screenshot {}: {}", file, error);
            status_ = 1;
        } else {
            Log::Info("screenshot {} ({}x{}) at {:.3f} s", file, w, h, app_.SimulatedSeconds());
        }
        lastShotTaken = nextShot_ == o_.screenshotAt.size();
    }
    if (lastShotTaken)
        return false;
    if (render_->Drawing()) {
        window_->Present();
        if (!presented_) {
            presented_ = true;
            platform::FirstFramePresented();
        }
    }
    if (o_.maxSeconds && Time::UnscaledTime() >= *o_.maxSeconds)
        return false;
    // Vertical sync is not always honoured (virtual displays): hold the frame rate here too.
    if (!screenshot_ && ds.targetFrameRate > 0 && !platform::PacesFrames()) {
        const auto next = frameStart + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(1.0 / ds.targetFrameRate));
        std::this_thread::sleep_until(next);
    }
    return true;
}

int WindowedRun::Finish() {
    if (finished_)
        return status_;
    finished_ = true;
    // A picture asked for past the run's end is a failed request, not a quiet skip.
    if (screenshot_ && nextShot_ < o_.screenshotAt.size()) {
        Log::Error("no screenshot at {:.2f} s: the run ended at {:.2f} s",
                   o_.screenshotAt[nextShot_], app_.SimulatedSeconds());
        status_ = 1;
    }
    render_->SetDrawing(true);
    input_->dropExternal = false;
    app_.NotifyQuit();
    // GL objects go while their context still exists.
    render_->SetBackend(nullptr);
    window_.reset();
    return status_;
}

int RunWindowed(App& app, const WindowedRunOptions& options) {
    WindowedRun run(app, options);
    while (run.Frame()) {
    }
    return run.Finish();
}

}  // namespace engine
