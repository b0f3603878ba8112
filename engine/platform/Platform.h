#pragma once

#include <functional>
#include <string>

struct SDL_Window;

namespace engine {

class App;
class InputSystem;

// What differs between the desktop and the browser, in one place: desktop/Platform.cpp and
// web/Platform.cpp implement it, and everything else in the engine is shared.
namespace platform {

// SDL, ready for a window; false with the reason when it cannot be had.
bool LoadWindowLibrary(std::string& why);
// Whether anything started SDL, without starting it.
bool WindowLibraryLoaded();
bool LoadSoundLibrary(std::string& why);
// Why no window can be opened here, or empty when one can.
std::string MissingDisplay();

// Asks SDL for the platform's GL context (before the window is made), and checks the one
// it gave: false with what is needed when it is too old.
void RequestGlContext();
// Window flags the platform adds (a desktop asks for its high-density pixels; a page sizes
// its canvas itself, see FitWindow).
unsigned WindowFlags();
void DrawableSize(SDL_Window* window, int& width, int& height);
bool GlContextUsable(std::string& needed);
// The first lines of every shader (the GLSL version and, for ES, default precisions).
const char* ShaderPrelude();
// The name of the GPU or driver behind the current context (a browser hides it behind its
// own name unless asked); empty when unknown.
std::string GlRendererName();
const char* DebugGuiGlslVersion();

// The window follows what holds it (a browser page's size and pixel ratio); called before
// each frame reads the drawable size.
void FitWindow(SDL_Window* window);
// The game's text field wants typing, or no longer does (a phone then shows its keyboard).
void SetTextInput(bool wanted);
// Events that reach the game outside SDL (text typed into the page, the page hidden or
// shown), moved into the input system and the app's notifications.
void PumpEvents(InputSystem& input, App* app);

// A file under the data directory was written: storage that needs it copies it out.
void FlushStorage();
void Vibrate(int milliseconds);
// The processors this process may use (a CI runner may hold it to a few); at least 1.
unsigned UsableProcessors();

// Runs frame() until it returns false, then finished(). The desktop runs them here and
// returns after; a browser page runs one frame per display refresh and returns at once.
// Headless runs take as many frames as the page allows, not one per refresh.
void RunFrames(std::function<bool()> frame, std::function<void()> finished, bool headless);
// Whether the platform paces frames itself (so the runner must not sleep).
bool PacesFrames();
// Headless runs: the wall time one call of frame() may take before yielding, in seconds
// (0: no limit).
double HeadlessSliceSeconds();
// The first drawn frame is on screen; the run is over with status.
void FirstFramePresented();
void RunEnded(int status);
// Whether frame timings should include the GPU's work (a benchmark page asks for it).
bool FinishEachFrame();
// The mean wall time of the last frames' work in milliseconds, where the platform measures
// it (a browser page's frames); 0 otherwise.
double RecentFrameMilliseconds();

}  // namespace platform
}  // namespace engine
